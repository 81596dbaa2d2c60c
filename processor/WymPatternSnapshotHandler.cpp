#include "processor/WymPatternSnapshotHandler.h"
#include "processor/WymXmlReader.h"

#include <cmath>

const std::array<WymPatternSnapshotHandler::EngineBlock, WymPatternSnapshotHandler::numEngines>
    WymPatternSnapshotHandler::engineBlocks { {
        { ParameterTable::acidBlock.first, ParameterTable::acidBlock.size(), "snapshot_acid" },
        { ParameterTable::darkBlock.first, ParameterTable::darkRestartIndex - ParameterTable::darkBlock.first, "snapshot_dark" },
        { ParameterTable::m5816Block.first, ParameterTable::m5816RestartIndex - ParameterTable::m5816Block.first, "snapshot_m5816" },
        { ParameterTable::step16Block.first, ParameterTable::step16RestartIndex - ParameterTable::step16Block.first, "snapshot_step16" },
        { ParameterTable::hexaBlock.first, ParameterTable::hexaBlock.size(), "snapshot_hexa" },
    } };

namespace
{
bool isValidEngine (int engine) noexcept { return engine >= 0 && engine < WymPatternSnapshotHandler::numEngines; }
bool isValidSnapshot (int snapshot) noexcept { return snapshot >= 0 && snapshot < WymPatternSnapshotHandler::numSnapshots; }
} // namespace

const juce::Identifier& WymPatternSnapshotHandler::snapChildType (int snapshot)
{
    static const auto types = []
    {
        std::array<juce::Identifier, numSnapshots> t;
        for (int s = 0; s < numSnapshots; ++s)
            t[static_cast<size_t> (s)] = juce::Identifier ("snap" + juce::String (s + 1));
        return t;
    }();
    return types[static_cast<size_t> (juce::jlimit (0, numSnapshots - 1, snapshot))];
}

int WymPatternSnapshotHandler::engineOfParameter (int index) noexcept
{
    for (int e = 0; e < numEngines; ++e)
    {
        const auto& block = engineBlocks[static_cast<size_t> (e)];
        if (index >= block.first && index < block.first + block.count)
            return e;
    }
    return -1;
}

bool WymPatternSnapshotHandler::parseStoredNumber (const juce::var& stored, double& result)
{
    if (stored.isDouble() || stored.isInt() || stored.isInt64())
    {
        result = static_cast<double> (stored);
        return std::isfinite (result);
    }

    // Text from a document: the strict number reader of WymXmlReader.
    const auto number = stored.isString() ? WymXmlReader::readNumber (stored.toString()) : std::nullopt;
    if (number)
        result = *number;
    return number.has_value();
}

void WymPatternSnapshotHandler::initSnapshotTrees (const std::array<float, ParameterTable::numParameters>& normalisedDefaults)
{
    std::array<juce::ValueTree, numEngines> trees;

    for (int e = 0; e < numEngines; ++e)
    {
        const auto& block = engineBlocks[static_cast<size_t> (e)];
        juce::ValueTree tree (block.treeType);

        for (int s = 0; s < numSnapshots; ++s)
        {
            juce::ValueTree snap (snapChildType (s));
            for (int i = block.first; i < block.first + block.count; ++i)
                snap.setProperty (parameterIdentifier (i),
                                  static_cast<double> (normalisedDefaults[static_cast<size_t> (i)]), nullptr);
            tree.appendChild (snap, nullptr);
        }

        trees[static_cast<size_t> (e)] = tree;
    }

    const juce::ScopedLock lock (snapshotTreeLock);
    snapshotTrees = trees;
    snapshotTreesReady = true;
}

bool WymPatternSnapshotHandler::snapshotTreesExist() const
{
    return snapshotTreesReady.load();
}

void WymPatternSnapshotHandler::storeLiveValuesLocked (int snapshot)
{
    if (! isValidSnapshot (snapshot))
        return;

    const auto type = snapChildType (snapshot);

    for (int e = 0; e < numEngines; ++e)
    {
        auto child = snapshotTrees[static_cast<size_t> (e)].getChildWithName (type);
        if (! child.isValid())
            continue;

        const auto& block = engineBlocks[static_cast<size_t> (e)];
        for (int i = block.first; i < block.first + block.count; ++i)
            child.setProperty (parameterIdentifier (i), static_cast<double> (liveNormalisedValue (i)), nullptr);
    }
}

void WymPatternSnapshotHandler::storeLiveValuesIntoCurrentSnapshot()
{
    const juce::ScopedLock lock (snapshotTreeLock);
    storeLiveValuesLocked (currentSnapshot.load());
}

std::unique_ptr<juce::XmlElement> WymPatternSnapshotHandler::snapshotTreeToXml (int engine) const
{
    if (! isValidEngine (engine))
        engine = 0;

    const juce::ScopedLock lock (snapshotTreeLock);
    auto xml = snapshotTrees[static_cast<size_t> (engine)].createXml();
    const int current = currentSnapshot.load();

    if (xml != nullptr && isValidSnapshot (current))
    {
        const auto type = snapChildType (current).toString();
        for (auto* snap : xml->getChildIterator())
        {
            if (snap->getTagName() != type)
                continue;

            const auto& block = engineBlocks[static_cast<size_t> (engine)];
            for (int i = block.first; i < block.first + block.count; ++i)
                snap->setAttribute (parameterIdentifier (i), static_cast<double> (liveNormalisedValue (i)));
            break;
        }
    }

    return xml;
}

juce::ValueTree WymPatternSnapshotHandler::buildTreeFromXml (int engine, const juce::XmlElement& source) const
{
    const auto& block = engineBlocks[static_cast<size_t> (engine)];
    juce::ValueTree tree (block.treeType);

    for (int s = 0; s < numSnapshots; ++s)
    {
        const auto type = snapChildType (s);
        const juce::XmlElement* stored = nullptr;

        // The first child of that name, ignoring case; later duplicates are ignored.
        for (auto* child : source.getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (type.toString()))
            {
                stored = child;
                break;
            }
        }

        juce::NamedValueSet storedValues;
        if (stored != nullptr)
            storedValues.setFromXmlAttributes (*stored);

        juce::ValueTree snap (type);
        for (int i = block.first; i < block.first + block.count; ++i)
        {
            double v = 0.0;
            const auto* text = storedValues.getVarPointer (parameterIdentifier (i));

            if (text == nullptr || ! parseStoredNumber (*text, v))
                v = 0.0;

            snap.setProperty (parameterIdentifier (i),
                              static_cast<double> (canonicalNormalised (i, juce::jlimit (0.0, 1.0, v))), nullptr);
        }
        tree.appendChild (snap, nullptr);
    }

    return tree;
}

void WymPatternSnapshotHandler::restoreSnapshotTrees (const juce::XmlElement& documentRoot)
{
    if (documentRoot.getFirstChildElement() == nullptr)
        return;

    std::array<juce::ValueTree, numEngines> trees;
    for (int e = 0; e < numEngines; ++e)
        if (auto* child = documentRoot.getChildElement (e))
            trees[static_cast<size_t> (e)] = buildTreeFromXml (e, *child);

    const juce::ScopedLock lock (snapshotTreeLock);
    for (size_t e = 0; e < trees.size(); ++e)
        if (trees[e].isValid())
            snapshotTrees[e] = trees[e];
}

void WymPatternSnapshotHandler::readSnapshot (int engine, int snapshot, std::array<float, ParameterTable::numParameters>& values) const
{
    const auto& block = engineBlocks[static_cast<size_t> (engine)];
    const juce::ScopedLock lock (snapshotTreeLock);
    const auto snap = snapshotTrees[static_cast<size_t> (engine)].getChildWithName (snapChildType (snapshot));

    for (int i = block.first; i < block.first + block.count; ++i)
    {
        double v = 0.0;
        const auto* stored = snap.getPropertyPointer (parameterIdentifier (i));
        values[static_cast<size_t> (i)] = stored != nullptr && parseStoredNumber (*stored, v) ? static_cast<float> (v) : 0.0f;
    }
}

float WymPatternSnapshotHandler::getSnapshotValue (int engine, int snapshot, int index) const
{
    if (! isValidEngine (engine) || ! isValidSnapshot (snapshot))
        return 0.0f;

    const juce::ScopedLock lock (snapshotTreeLock);
    const auto child = snapshotTrees[static_cast<size_t> (engine)].getChildWithName (snapChildType (snapshot));
    double v = 0.0;
    if (const auto* stored = child.getPropertyPointer (parameterIdentifier (index)); stored != nullptr && parseStoredNumber (*stored, v))
        return static_cast<float> (v);
    return 0.0f;
}

juce::ValueTree WymPatternSnapshotHandler::copySnapshotTree (int engine) const
{
    if (! isValidEngine (engine))
        return {};

    const juce::ScopedLock lock (snapshotTreeLock);
    return snapshotTrees[static_cast<size_t> (engine)].createCopy();
}
