#include "processor/WymMidiLearnHandler.h"

WymMidiLearnHandler::WymMidiLearnHandler() = default;

WymMidiLearnHandler::~WymMidiLearnHandler()
{
    stopTimer();
}

void WymMidiLearnHandler::timerCallback()
{
    stopTimer();
    learnArmed = false;
}

void WymMidiLearnHandler::learnCC (int) {}

void WymMidiLearnHandler::applyLearnedControllers()
{
    std::int32_t number = 0, value = 0;
    while (ccNumberQueue.pop (number))
        ccValueQueue.pop (value);
}

void WymMidiLearnHandler::loadMidiTable() {}

void WymMidiLearnHandler::saveMidiTable() {}
