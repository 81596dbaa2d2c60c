#include "processor/PluginSettingState.h"

PluginSettingState::PluginSettingState()
{
    triggerPositionQueue.clear();
}

PluginSettingState::~PluginSettingState() = default;

void PluginSettingState::loadSettings() {}

void PluginSettingState::saveSettings() {}
