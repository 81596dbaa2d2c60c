// State chunks from a project file the plug-in did not write itself, through
// the VST2 chunk call: hostile ones are refused within seconds (a watchdog
// ends the run when one hangs) and change nothing; the documents the plug-in
// writes, laid out differently, still load and save back byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ChunkBytes.h"
#include "common/HostileXml.h"
#include "common/Watchdog.h"
#include "host/VstTestHost.h"
#include "host/support/ScrambledInstance.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::host;
using namespace orvanta::test;

namespace
{
// Feeds the plug-in documents built as plain text and wrapped into chunks by chunkAround(). The
// fixture supplies a scrambled host and the chunk saved from it, which is the reference
// throughout. Hostile documents go into that same host, which must still save the reference
// afterwards. Rearranged copies of the saved text go into a fresh instance, which must end up
// saving the reference, or, where attributes were dropped, show defaults in their place. The text
// helpers rely on the framework's own one-line layout and are no general XML parser.
constexpr int numParameters = ParameterIndices::numParameters;

using UntrustedChunk = ScrambledInstance;

//==============================================================================
class HostileChunk : public UntrustedChunk, public ::testing::WithParamInterface<HostileXml>
{
};

// The target is the scrambled host, not a fresh one, so a document that was half applied or that
// reset values to their defaults would show in the comparison.
TEST_P (HostileChunk, IsRefusedQuicklyAndChangesNothing)
{
    const auto chunk = chunkAround (GetParam().make());
    setChunkWithWatchdog (*host, chunk, GetParam().name);
    EXPECT_TRUE (host->getChunk() == *saved) << "the state changed";
}

INSTANTIATE_TEST_SUITE_P (Host, HostileChunk, ::testing::ValuesIn (hostileXmlInputs ("ORVANTA", "presetName=\"x\"")),
                          [] (const auto& info) { return info.param.name; });

//==============================================================================
// The saved document text, laid out in other ways.
bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Rewrites every start tag: attributes (name="value" pairs, separated by
// single spaces as the framework writes them) go through edit, which may
// reorder, drop or add pairs and choose the separator.
std::string rewriteStartTags (const std::string& text,
                              const std::function<std::string (const std::string& tag, std::vector<std::string> pairs)>& edit)
{
    std::string out;
    size_t i = 0;
    while (i < text.size())
    {
        // End tags, the declaration and comments have '/', '?' or '!' after the '<', so they are
        // copied through character by character.
        if (text[i] != '<' || i + 1 >= text.size() || ! isNameChar (text[i + 1]))
        {
            out += text[i++];
            continue;
        }

        size_t j = i + 1;
        while (isNameChar (text[j]))
            ++j;
        const auto tag = text.substr (i + 1, j - i - 1);

        std::vector<std::string> pairs;
        // Each space must be followed by a complete attribute. For the text [ a="1"] with j at 0,
        // open is 3 and close is 5, so the pair is the 5 characters a="1" and j moves on to 6, the
        // next space or the end of the tag.
        while (text[j] == ' ')
        {
            const auto open = text.find ('"', j);
            const auto close = text.find ('"', open + 1);
            pairs.push_back (text.substr (j + 1, close - j));
            j = close + 1;
        }

        // No separator is added here, so edit has to return its text with one in front. The
        // closing > or /> is not consumed and gets copied by the next passes.
        out += "<" + tag + edit (tag, pairs);
        i = j;
    }
    return out;
}

std::string replaceAll (std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text. The Comments layout replaces >< with text that
    // itself starts with ><, and resuming at the same place would never end.
    for (size_t at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
        text.replace (at, from.size(), to);
    return text;
}

std::string joined (const std::vector<std::string>& pairs, const std::string& separator)
{
    std::string out;
    for (const auto& pair : pairs)
        out += separator + pair;
    return out;
}

struct Layout
{
    const char* name;
    std::function<std::string (const std::string& savedText)> make;
};

void PrintTo (const Layout& c, std::ostream* os) { *os << c.name; }

class OtherLayout : public UntrustedChunk, public ::testing::WithParamInterface<Layout>
{
};

TEST_P (OtherLayout, LoadsAndSavesTheSameChunk)
{
    const auto text = GetParam().make (textOf (*saved));
    // Catches a layout whose search text no longer occurs in what the plug-in writes; it would
    // otherwise pass by loading the saved text unchanged.
    ASSERT_NE (text, textOf (*saved)) << "the layout changed nothing";

    VstTestHost fresh;
    ASSERT_TRUE (fresh.isLoaded()) << fresh.loadError();
    fresh.prepare (44100.0, 256);
    setChunkWithWatchdog (fresh, chunkAround (text), GetParam().name);

    EXPECT_TRUE (fresh.getChunk() == *saved) << "restored from the other layout, the state saves differently";
    for (int i = 0; i < numParameters; ++i)
        ASSERT_EQ (fresh.getParameter (i), host->getParameter (i)) << "parameter " << i;
}

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string withoutDeclaration (const std::string& text) { return text.substr (text.find ("<ORVANTA")); }

std::string spreadOverLines (const std::string& text, const std::string& newLine, const std::string& indent)
{
    auto out = rewriteStartTags (text, [&] (const std::string&, std::vector<std::string> pairs)
                                 { return joined (pairs, newLine + indent); });
    out = replaceAll (out, "><", ">" + newLine + "<");
    // A single space parts the declaration from the root, so the replacement of >< above does not
    // reach this spot.
    return replaceAll (out, "?> <", "?>" + newLine + newLine + "<");
}

INSTANTIATE_TEST_SUITE_P (
    Host, OtherLayout,
    ::testing::Values (
        Layout { "WithoutDeclaration", withoutDeclaration },
        Layout { "CrLfLines", [] (const std::string& t) { return spreadOverLines (t, "\r\n", "   "); } },
        Layout { "LfLinesAndTabs", [] (const std::string& t) { return spreadOverLines (t, "\n", "\t"); } },
        Layout { "ByteOrderMark", [] (const std::string& t) { return "\xef\xbb\xbf" + t; } },
        Layout { "ByteOrderMarkWithoutDeclaration", [] (const std::string& t) { return "\xef\xbb\xbf" + withoutDeclaration (t); } },
        Layout { "Comments", [] (const std::string& t)
                 {
                     // XML allows a declaration only at the very start, so it is cut off and put
                     // back in front of the first comment.
                     return declaration + "\r\n<!-- edited by hand -->\r\n"
                            + replaceAll (withoutDeclaration (t), "><", "><!-- note --><") + "\r\n<!-- end -->\r\n";
                 } },
        Layout { "AttributesInReverseOrder", [] (const std::string& t)
                 {
                     return rewriteStartTags (t, [] (const std::string&, std::vector<std::string> pairs)
                                              { return joined ({ pairs.rbegin(), pairs.rend() }, " "); });
                 } },
        Layout { "SingleQuotesAndSpacesAroundEquals", [] (const std::string& t)
                 {
                     // Opening quotes go first, so that the double quotes left over are closing
                     // ones, recognised by what follows them: x="1"/> becomes x = '1"/> and then x
                     // = '1'/>.
                     auto out = replaceAll (t, "=\"", " = '");
                     for (const std::string end : { " ", "/>", ">", "?>" })
                         out = replaceAll (out, "\"" + end, "'" + end);
                     return out;
                 } },
        Layout { "ExtraAttributesAndChildren", [] (const std::string& t)
                 {
                     auto out = rewriteStartTags (t, [] (const std::string& tag, std::vector<std::string> pairs)
                                                  {
                                                      // Placed first, it shifts the known attributes by
                                                      // one, so reading them by position would fail. It
                                                      // must not be saved back either, since the chunk has
                                                      // to match the reference.
                                                      pairs.insert (pairs.begin(), "added_later=\"0.25\"");
                                                      return joined (pairs, " ");
                                                  });
                     out = replaceAll (out, "</snapshot_acid>", "<future_part a=\"1\"><inner/></future_part></snapshot_acid>");
                     return replaceAll (out, "</ORVANTA>", "<added_child x=\"1\"/></ORVANTA>");
                 } },
        Layout { "SnapshotsInReverseOrder", [] (const std::string& t)
                 {
                     // Within each engine the snap children are found by name.
                     std::string out;
                     size_t at = 0;
                     for (;;)
                     {
                         // Finds the first snapshot of the next engine; the blank keeps a name
                         // such as snap10 from matching. From there to the closing tag the text
                         // must be nothing but self-closing elements, each cut off just behind its
                         // />.
                         const auto first = t.find ("<snap1 ", at);
                         if (first == std::string::npos)
                             break;
                         const auto end = t.find ("</snapshot_", first);
                         out += t.substr (at, first - at);
                         std::vector<std::string> snaps;
                         for (size_t s = first; s < end;)
                         {
                             const auto next = t.find ("/>", s) + 2;
                             snaps.push_back (t.substr (s, next - s));
                             s = next;
                         }
                         for (auto it = snaps.rbegin(); it != snaps.rend(); ++it)
                             out += *it;
                         // The closing tag is left for the next round, or for the final append, to
                         // copy.
                         at = end;
                     }
                     return out + t.substr (at);
                 } }),
    [] (const auto& info) { return std::string (info.param.name); });

// Attributes left out take the parameter's default.
TEST_F (UntrustedChunk, MissingAttributesTakeTheDefaults)
{
    VstTestHost fresh;
    ASSERT_TRUE (fresh.isLoaded()) << fresh.loadError();
    fresh.prepare (44100.0, 256);
    // Read before the chunk is loaded, while the instance still has its initial values.
    std::vector<float> defaults;
    for (int i = 0; i < numParameters; ++i)
        defaults.push_back (fresh.getParameter (i));

    // The attributes of the even parameters are left out of the root
    // ("pluginVersion" and "presetName" come first).
    const auto text = rewriteStartTags (textOf (*saved), [] (const std::string& tag, std::vector<std::string> pairs)
    {
        if (tag != "ORVANTA")
            return joined (pairs, " ");
        std::vector<std::string> kept;
        // Parameter i sits at position i + 2, so position 2 (parameter 0) is dropped and position
        // 3 (parameter 1) stays. The test for position < 2 has to come first: 0 - 2 wraps around
        // to a huge even number, and pluginVersion would be dropped.
        for (size_t position = 0; position < pairs.size(); ++position)
            if (position < 2 || (position - 2) % 2 == 1)
                kept.push_back (pairs[position]);
        return joined (kept, " ");
    });

    setChunkWithWatchdog (fresh, chunkAround (text), "a document with attributes left out");
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (fresh.getParameter (i), i % 2 == 1 ? host->getParameter (i) : defaults[static_cast<size_t> (i)])
            << "parameter " << i;
}
} // namespace
