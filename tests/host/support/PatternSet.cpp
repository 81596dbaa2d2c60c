/*
 * Makes a reference set of patterns with known values, writes it out as state documents, and
 * checks saved documents against it. DocumentLayout learns the parameter ids and the engines'
 * structure from a fresh instance's chunk; PatternSet builds on it and keeps the values the
 * plug-in really holds after being given the wanted ones. document() and faults() read the same
 * table, so a document written by one satisfies the other unless root values or expected changes
 * say otherwise. Both sets are built once, on first use, by loading plug-in instances. A failure
 * while building them aborts the process, while faults in a checked document come back as text.
 */
#include "host/support/PatternSet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "host/VstTestHost.h"

namespace orvanta::host
{
namespace
{
// Values pass through decimal text on their way, so tiny differences count as equal. A NaN equals
// nothing and therefore shows up as a fault.
bool same (float a, float b) { return std::abs (a - b) <= 1.0e-6f; }

// Never returns, so the code after each check can rely on what was checked.
[[noreturn]] void giveUp (const std::string& why)
{
    std::fprintf (stderr, "pattern set: %s\n", why.c_str());
    std::abort();
}

// The fraction of x, for values spread over 0..1.
float fraction (double x) { return static_cast<float> (x - std::floor (x)); }
} // namespace

//==============================================================================
const DocumentLayout& DocumentLayout::get()
{
    // The first caller pays for loading an instance, and other threads calling meanwhile wait for
    // it. Call it early where that delay would matter.
    static const DocumentLayout layout = []
    {
        DocumentLayout l;
        VstTestHost fresh;
        if (! fresh.isLoaded())
            giveUp (fresh.loadError());
        auto document = parseStateChunk (fresh.getChunk());
        if (! document)
            giveUp ("a fresh instance's chunk does not parse");
        l.defaults = *document;

        const auto& attributes = l.defaults.attributes;
        // The first two root attributes are not parameters. Any other count would shift every
        // index derived below, so it ends the run.
        if (attributes.size() != static_cast<std::size_t> (numParameters) + 2)
            giveUp ("the document has " + std::to_string (attributes.size()) + " root attributes");
        for (std::size_t i = 2; i < attributes.size(); ++i)
        {
            // The order of the attributes gives the parameter index: attribute 2 becomes index 0,
            // attribute 5 becomes index 3.
            l.indexOf[attributes[i].first] = static_cast<int> (l.ids.size());
            l.ids.push_back (attributes[i].first);
        }

        // Each child of the root is taken as an engine, and its first snapshot stands for the
        // parameters that all its snapshots hold.
        for (const auto& engine : l.defaults.children)
        {
            Engine e;
            e.tag = engine.tag;
            const auto* first = engine.child (snapTag (0));
            if (first == nullptr)
                giveUp (engine.tag + " has no " + snapTag (0));
            for (const auto& [id, value] : first->attributes)
            {
                // Snapshots and the root use the same ids, which lets one index address both a
                // live value and its stored copies.
                const auto found = l.indexOf.find (id);
                if (found == l.indexOf.end())
                    giveUp ("a snapshot holds the unknown parameter " + id);
                e.indices.push_back (found->second);
            }
            l.engines.push_back (std::move (e));
        }
        return l;
    }();
    return layout;
}

// Returns what the plug-in reports after each write, in the order of the writes. A stepped
// parameter may hold another value than the one written, and comparing with the wanted value would
// then give false faults. Each value is read back before the next write, because the same
// parameter is written several times in a row.
std::vector<float> heldValues (const std::vector<std::pair<int, float>>& writes)
{
    VstTestHost scratch;
    if (! scratch.isLoaded())
        giveUp (scratch.loadError());
    std::vector<float> held;
    held.reserve (writes.size());
    for (const auto& [index, value] : writes)
    {
        scratch.setParameter (index, value);
        held.push_back (scratch.getParameter (index));
    }
    return held;
}

//==============================================================================
const PatternSet& PatternSet::get()
{
    static const PatternSet set;
    return set;
}

PatternSet::PatternSet()
{
    using P = ParameterIndices;
    // Parameters with at least twelve steps: first, middle and last of each
    // engine's block where possible.
    signature = { P::acidPitchStep1,   P::acidPitchStep1 + 15,   P::acidStartIndex,
                  P::darkPitchStep1,   P::darkPitchStep1 + 7,    P::darkPitchStep1 + 15,
                  P::m5816PitchStep1,  P::m5816PitchStep1 + 15,  P::m5816StartIndex,
                  P::step16PitchStep1, P::step16PitchStep1 + 15, P::step16StartIndex,
                  P::hexaPitchStep0,   P::hexaPitchStep0 + 3,    P::hexaPitchStep0 + 6 };
    const std::set<int> signatureSet (signature.begin(), signature.end());

    const auto& layout = DocumentLayout::get();
    values.assign (numParameters, {});
    isEngineParameter.assign (numParameters, false);

    // Each parameter adds a run of numSnapshots writes. Signature parameters get the middle of a
    // twelfth: snapshot 3 asks for 3.5 / 12 = 0.292, which on a twelve-step scale rounds to step 3
    // (0.292 x 11 = 3.2). The others get scattered values: index 1 in snapshot 2 gives 1.236 +
    // 1.146 = 2.382, so 0.382. Parameters with few steps may hold the same value in several
    // snapshots, which is why the signature exists.
    std::vector<std::pair<int, float>> writes;
    for (const auto& engine : layout.engines)
        for (const int i : engine.indices)
        {
            isEngineParameter[static_cast<std::size_t> (i)] = true;
            for (int k = 0; k < numSnapshots; ++k)
                writes.emplace_back (i, signatureSet.count (i) > 0 ? (static_cast<float> (k) + 0.5f) / 12.0f
                                                                   : fraction (0.6180339887 * (i + 1) + 0.3819660113 * (k + 1)));
        }

    const auto held = heldValues (writes);
    // The position within a run is the snapshot, so this depends on the loop order above. With
    // twelve snapshots, write 27 belongs to the third parameter and its snapshot 3.
    for (std::size_t w = 0; w < writes.size(); ++w)
        values[static_cast<std::size_t> (writes[w].first)][w % numSnapshots] = held[w];

    for (const int i : signature)
    {
        if (! isEngineParameter[static_cast<std::size_t> (i)])
            giveUp ("signature parameter " + std::to_string (i) + " is in no snapshot");
        // Checked on the held values, after any rounding by the plug-in. Two equal ones would let
        // faults() attribute values to the wrong snapshot.
        std::set<float> distinct (values[static_cast<std::size_t> (i)].begin(), values[static_cast<std::size_t> (i)].end());
        if (distinct.size() != static_cast<std::size_t> (numSnapshots))
            giveUp ("signature parameter " + layout.ids[static_cast<std::size_t> (i)] + " does not tell the snapshots apart");
    }
}

// Both arguments must be in range. A parameter that belongs to no engine reads as 0.
float PatternSet::value (int index, int snapshot) const
{
    return values[static_cast<std::size_t> (index)][static_cast<std::size_t> (snapshot)];
}

XmlElement PatternSet::document (int current, const std::vector<std::pair<int, float>>& rootValues) const
{
    const auto& layout = DocumentLayout::get();
    // A copy, so the shared defaults stay as the fresh instance saved them. Parameters outside the
    // engines keep those defaults unless rootValues sets them.
    auto document = layout.defaults;

    for (const auto& engine : layout.engines)
        for (const int i : engine.indices)
            document.setAttribute (layout.ids[static_cast<std::size_t> (i)], numberText (value (i, current)));
    document.setAttribute (layout.ids[patternIndex], numberText (patternValue (current)));
    // Written last, so an entry here also replaces a live engine value or the pattern number set
    // above; the stored snapshots are not touched by it.
    for (const auto& [index, v] : rootValues)
        document.setAttribute (layout.ids[static_cast<std::size_t> (index)], numberText (v));

    for (const auto& engine : layout.engines)
    {
        auto* tree = document.child (engine.tag);
        for (int k = 0; k < numSnapshots; ++k)
        {
            auto* snap = tree->child (DocumentLayout::snapTag (k));
            for (const int i : engine.indices)
                snap->setAttribute (layout.ids[static_cast<std::size_t> (i)], numberText (value (i, k)));
        }
    }
    return document;
}

// A negative reading gives -1, which faults() reports as a document that names no snapshot.
int PatternSet::currentSnapshotOf (const XmlElement& document)
{
    const double v = document.number (DocumentLayout::get().ids[patternIndex]);
    return v < 0.0 ? -1 : patternOf (v);
}

// An empty result means the document is whole. Parameters in changes.ignored are skipped
// everywhere; changes.values replaces the expected value of one parameter in one snapshot, and
// that also applies to the live values while that snapshot is current.
std::string PatternSet::faults (const XmlElement& document, const Changes& changes) const
{
    const auto& layout = DocumentLayout::get();
    const std::set<int> ignored (changes.ignored.begin(), changes.ignored.end());
    const auto expected = [&] (int i, int k)
    {
        const auto found = changes.values.find ({ i, k });
        return found != changes.values.end() ? found->second : value (i, k);
    };

    // Which snapshot of the set a group of values (read by index) belongs
    // to, by the signature: -1 for none.
    const auto belongsTo = [&] (const std::function<std::optional<float> (int)>& read)
    {
        // A snapshot is named only when every signature value that can be compared matches it, so
        // a mixture of two gives -1. Ignored, absent and deliberately changed values are left out
        // of the comparison.
        for (int k = 0; k < numSnapshots; ++k)
        {
            int matching = 0, present = 0;
            for (const int i : signature)
            {
                const auto v = read (i);
                if (! v || ignored.count (i) > 0 || changes.values.count ({ i, k }) > 0)
                    continue;
                ++present;
                if (same (*v, value (i, k)))
                    ++matching;
            }
            // Without the test for present, a group with nothing to compare would pass as snapshot
            // 0.
            if (present > 0 && matching == present)
                return k;
        }
        return -1;
    };
    const auto describe = [] (int k) { return k < 0 ? std::string ("no snapshot") : "snapshot " + std::to_string (k); };

    std::ostringstream out;
    const int current = currentSnapshotOf (document);
    // The live values can only be judged against a valid snapshot, so the check ends here and the
    // stored snapshots are not looked at.
    if (current < 0 || current >= numSnapshots)
        return "the document names no snapshot (\"pattern_snapshot\" missing or out of range)";

    // The live values.
    {
        int wrong = 0;
        std::string first;
        for (const auto& engine : layout.engines)
            for (const int i : engine.indices)
            {
                if (ignored.count (i) > 0)
                    continue;
                const auto& id = layout.ids[static_cast<std::size_t> (i)];
                const auto v = static_cast<float> (document.number (id));
                if (! same (v, expected (i, current)))
                {
                    // Only the first difference is spelled out and the rest are counted, which
                    // keeps the message short when a whole pattern is wrong.
                    if (wrong++ == 0)
                        first = id + " is " + numberText (v) + " instead of " + numberText (expected (i, current));
                }
            }
        if (wrong > 0)
        {
            // Tells two kinds of fault apart. If the document names snapshot 7 while all live
            // values are those of 4, this gives 4: the name and the values come from different
            // moments. If only part of the values had switched, it gives no snapshot.
            const int live = belongsTo ([&] (int i) -> std::optional<float>
                                        { return static_cast<float> (document.number (layout.ids[static_cast<std::size_t> (i)])); });
            out << "\"pattern_snapshot\" names snapshot " << current << " but " << wrong << " live values differ from it ("
                << first << "; the live signature is that of " << describe (live) << "); ";
        }
    }

    // Every snapshot of every engine.
    for (const auto& engine : layout.engines)
    {
        const auto* tree = document.child (engine.tag);
        if (tree == nullptr)
        {
            // The check goes on after a missing engine or snapshot, so one result lists the faults
            // of the whole document.
            out << engine.tag << " is missing; ";
            continue;
        }
        for (int k = 0; k < numSnapshots; ++k)
        {
            const auto* snap = tree->child (DocumentLayout::snapTag (k));
            if (snap == nullptr)
            {
                out << engine.tag << " has no " << DocumentLayout::snapTag (k) << "; ";
                continue;
            }
            int wrong = 0;
            std::string first;
            for (const int i : engine.indices)
            {
                if (ignored.count (i) > 0)
                    continue;
                const auto& id = layout.ids[static_cast<std::size_t> (i)];
                const auto v = static_cast<float> (snap->number (id));
                if (! same (v, expected (i, k)))
                    if (wrong++ == 0)
                        first = id + " is " + numberText (v) + " instead of " + numberText (expected (i, k));
            }
            if (wrong > 0)
            {
                // A snapshot of one engine need not hold the whole signature. Absent parameters
                // are passed on as no value, so the verdict rests on those this snapshot has; read
                // as numbers, they would count as mismatches.
                const int holds = belongsTo ([&] (int i) -> std::optional<float>
                                             {
                                                 const auto& id = layout.ids[static_cast<std::size_t> (i)];
                                                 if (snap->attribute (id) == nullptr)
                                                     return std::nullopt;
                                                 return static_cast<float> (snap->number (id));
                                             });
                out << engine.tag << " " << DocumentLayout::snapTag (k) << ": " << wrong << " of " << engine.indices.size()
                    << " values differ (" << first << "; its signature is that of " << describe (holds) << "); ";
            }
        }
    }
    return out.str();
}

} // namespace orvanta::host
