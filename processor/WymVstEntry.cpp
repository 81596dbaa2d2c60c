// The plug-in's VST2 entry point on Linux: the framework's own, with a guard
// in front of its dispatcher.
//
// While no editor holds it, the framework's Linux client runs a message
// thread of its own ("JUCE Plugin Message Thread"). Its editor calls
// (effEditGetRect, effEditOpen, effEditClose, effEditIdle, the display scale)
// and its entry point hand the message loop over to the calling thread: they
// stop that thread and wait until it has ended. Whatever the plug-in tells
// the host from that thread (the display update, automation reports of
// learned controllers and key control) is a call in which the host may call
// the plug-in back, on the same thread; one of those calls would then wait
// for its own thread to end, forever, with the framework's lock of the event
// loop held.
//
// The guard answers those calls on that thread itself, without the
// framework; every other call, and every call on any other thread, goes to
// the framework as it is:
//   - effEditIdle: nothing to do, the thread is dispatching the messages;
//   - effEditGetRect: the editor's size as last reported (no editor exists
//     while this thread runs: an editor holds the host's event loop);
//   - effEditOpen: refused (0); the host may open it from its own thread;
//   - effEditClose: there is no editor to close;
//   - the display scale (effVendorSpecific 'PreS' 'AeCs'): refused (0);
//   - a new instance (VSTPluginMain): refused (none made).
// The build names the framework's entry point orvantaFrameworkVstMain and
// exports this one as VSTPluginMain, and as "main" too (CMakeLists.txt).

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD

 #include "processor/PluginSettingState.h"

 #include <atomic>
 #include <cstdint>

 #include <pluginterfaces/vst2.x/aeffectx.h>

extern "C" AEffect* orvantaFrameworkVstMain (audioMasterCallback host);

namespace
{
// The framework's dispatcher (one function for every instance).
std::atomic<AEffectDispatcherProc> frameworkDispatcher { nullptr };

// The editor's size as the framework last reported it (any instance: they
// share the settings file that sizes the window), width and height packed.
std::atomic<std::uint32_t> lastEditorSize { static_cast<std::uint32_t> (PluginSettingState::defaultWindowWidth) << 16
                                            | static_cast<std::uint32_t> (PluginSettingState::defaultWindowHeight) };

constexpr std::int32_t displayScaleIndex = 0x50726553; // 'PreS'
constexpr t_fstPtrInt displayScaleValue = 0x41654373;  // 'AeCs'

// True on the framework's own message thread, where it cannot hand its
// message loop over.
bool onFrameworkMessageThread()
{
    const auto* thread = juce::Thread::getCurrentThread();
    return thread != nullptr && thread->getThreadName() == "JUCE Plugin Message Thread";
}

bool handsOverMessageLoop (int opcode, int index, t_fstPtrInt value)
{
    switch (opcode)
    {
        case effEditGetRect:
        case effEditOpen:
        case effEditClose:
        case effEditIdle:
            return true;
        case effVendorSpecific:
            return index == displayScaleIndex && value == displayScaleValue;
        default:
            return false;
    }
}

t_fstPtrInt answerOnFrameworkMessageThread (int opcode, void* ptr)
{
    if (opcode != effEditGetRect || ptr == nullptr)
        return 0;

    // Per thread: the host reads it after the call, and only this thread
    // answers here.
    thread_local ERect rect {};
    const auto size = lastEditorSize.load (std::memory_order_relaxed);
    rect = { 0, 0, static_cast<short> (size & 0xffff), static_cast<short> (size >> 16) };
    *static_cast<ERect**> (ptr) = &rect;
    return reinterpret_cast<t_fstPtrInt> (&rect);
}

t_fstPtrInt guardedDispatcher (AEffect* effect, int opcode, int index, t_fstPtrInt value, void* ptr, float opt)
{
    if (handsOverMessageLoop (opcode, index, value) && onFrameworkMessageThread())
        return answerOnFrameworkMessageThread (opcode, ptr);

    const auto result = frameworkDispatcher.load (std::memory_order_relaxed) (effect, opcode, index, value, ptr, opt);

    // The framework returns the rectangle it reported (0 for none); what the
    // host's pointer held before is not read.
    if (opcode == effEditGetRect && result != 0)
        if (const auto* rect = reinterpret_cast<const ERect*> (result))
        {
            const auto width = static_cast<std::uint32_t> (juce::jlimit (0, 0x7fff, rect->right - rect->left));
            const auto height = static_cast<std::uint32_t> (juce::jlimit (0, 0x7fff, rect->bottom - rect->top));
            if (width > 0 && height > 0)
                lastEditorSize.store (width << 16 | height, std::memory_order_relaxed);
        }

    return result;
}
} // namespace

extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    if (onFrameworkMessageThread())
        return nullptr;

    auto* effect = orvantaFrameworkVstMain (host);
    if (effect != nullptr && effect->dispatcher != guardedDispatcher)
    {
        frameworkDispatcher.store (effect->dispatcher, std::memory_order_relaxed);
        effect->dispatcher = guardedDispatcher;
    }
    return effect;
}

#endif
