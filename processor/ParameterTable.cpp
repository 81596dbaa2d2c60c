#include "processor/ParameterTable.h"

namespace
{
constexpr float velocityInterval = 1.0f / 128.0f;
}

void ParameterTable::set (int index, const juce::String& id, const juce::String& name,
                          float end, float interval, float def)
{
    ids.set (index, id);
    names.set (index, name);
    ranges.set (index, juce::NormalisableRange<float> (0.0f, end, interval, 1.0f));
    defaults.set (index, def);
    indexById[id.toStdString()] = index;
}

void ParameterTable::setFamily (int firstIndex, const juce::String& idPrefix, const juce::String& namePrefix,
                                int firstN, int lastN, float end, float interval, float def)
{
    for (int n = firstN; n <= lastN; ++n)
        set (firstIndex + n - firstN, idPrefix + juce::String (n), namePrefix + juce::String (n), end, interval, def);
}

int ParameterTable::indexOf (const juce::String& id) const
{
    const auto it = indexById.find (id.toStdString());
    return it == indexById.end() ? -1 : it->second;
}

void ParameterTable::buildParameterTable()
{
    ids.resize (numParameters);
    names.resize (numParameters);
    ranges.resize (numParameters);
    defaults.resize (numParameters);
    indexById.clear();

    // Engine selector and Acid.
    set (0, "seqtype", "Seq Type", 4, 1, 0);
    setFamily (1, "acid_pitch_step", "Acid Pitch", 1, 16, 12, 1, 0);
    setFamily (17, "acid_oct_step", "Acid Oct", 1, 16, 4, 1, 2);
    setFamily (33, "acid_acc_step", "Acid Acc", 1, 16, 1, 1, 0);
    setFamily (49, "acid_slide_step", "Acid Slide", 1, 16, 1, 1, 0);
    setFamily (65, "acid_onoff_step", "Acid OnOff", 1, 16, 1, 1, 1);
    setFamily (81, "acid_lock_step", "Acid Lock", 1, 16, 1, 1, 0);
    set (97, "acid_direction", "Acid Direction", 5, 1, 0);
    set (98, "acid_start", "Acid Start", 15, 1, 0);
    set (99, "acid_size", "Acid Size", 15, 1, 15);
    set (100, "acid_velo", "Acid Velo", 1, velocityInterval, 0.63f);
    set (101, "acid_gate", "Acid Gate", 1, 0, 0.5f);
    set (102, "acid_acclevel", "Acid Acc Lev", 1, 0, 0.5f);

    // Dark.
    setFamily (103, "dark_pitch_step", "Dark Pitch", 1, 16, 60, 1, 0);
    setFamily (119, "dark_button1_step", "Dark Button1_", 1, 16, 2, 1, 0);
    setFamily (135, "dark_button2_step", "Dark Button2_", 1, 16, 2, 1, 0);
    setFamily (151, "dark_direction", "Dark Direction", 1, 2, 2, 1, 0);
    setFamily (153, "dark_transp", "Dark Transp", 1, 2, 2, 1, 1);
    set (155, "dark_velo", "Dark Velo", 1, velocityInterval, 0.63f);
    set (156, "dark_gate", "Dark Gate", 1, 0, 0.5f);
    set (157, "dark_knobrange", "Dark KnobRange", 4, 1, 0);
    set (158, "dark_restart", "Dark ReStart", 1, 1, 0);
    set (159, "dark_resync", "Dark ReSync", 1, 1, 0);

    // M5816.
    setFamily (160, "m5816_pitch_step", "M5816 Pitch", 1, 16, 12, 1, 0);
    setFamily (176, "m5816_oct_step", "M5816 Oct", 1, 16, 4, 1, 2);
    setFamily (192, "m5816_velo_step", "M5816 Velo", 1, 16, 1, 0, 0.75f);
    setFamily (208, "m5816_stepcount_step", "M5816 StepCount", 1, 16, 7, 1, 0);
    setFamily (224, "m5816_gateaction_step", "M5816 GateAction", 1, 16, 3, 1, 0);
    setFamily (240, "m5816_slide_step", "M5816 Slide", 1, 16, 1, 1, 0);
    setFamily (256, "m5816_skip_step", "M5816 Skip", 1, 16, 1, 1, 0);
    setFamily (272, "m5816_lock_step", "M5816 Lock", 1, 16, 1, 1, 0);
    set (288, "m5816_direction", "M5816 Direction1", 4, 1, 0);
    set (289, "m5816_start", "M5816 Start", 15, 1, 0);
    set (290, "m5816_size", "M5816 Size", 15, 1, 15);
    set (291, "m5816_gate", "M5816 Gate", 1, 0, 0.5f);
    set (292, "m5816_repeatdiv", "M5816 RepeatDiv", 3, 0, 0);
    set (293, "m5816_restart", "M5816 ReStart", 1, 1, 0);
    set (294, "m5816_resync", "M5816 ReSync", 1, 1, 0);

    // Step16.
    setFamily (295, "step16_pitch_step", "Step16 Pitch", 1, 16, 12, 1, 0);
    setFamily (311, "step16_oct_step", "Step16 Oct", 1, 16, 4, 1, 2);
    setFamily (327, "step16_action_step", "Step16 Action", 1, 16, 7, 1, 0);
    setFamily (343, "step16_lock_step", "Step16 Lock", 1, 16, 1, 1, 0);
    set (359, "step16_start", "Step16 Start", 15, 1, 0);
    set (360, "step16_size", "Step16 Size", 15, 1, 15);
    set (361, "step16_velo", "Step16 Velo", 1, velocityInterval, 0.63f);
    set (362, "step16_gate", "Step16 Gate", 1, 0, 0.5f);
    set (363, "step16_repeatprob", "Step16 Repeat Prob", 1, 0, 1);
    set (364, "step16_restart", "Step16 ReStart", 1, 1, 0);
    set (365, "step16_resync", "Step16 ReSync", 1, 1, 0);

    // Hexa.
    setFamily (366, "hexa_pitch_step", "Hexa Pitch", 0, 6, 12, 1, 0);
    setFamily (373, "hexa_stepbehave", "Hexa StepBehave", 1, 5, 1, 0, 0.5f);
    setFamily (378, "hexa_step0behave", "Hexa Step 0 Behave", 1, 7, 1, 0, 0.5f);
    setFamily (385, "hexa_knobrange", "Hexa KnobRange", 1, 5, 1, 0, 0);
    defaults.set (387, 1.0f);
    set (390, "hexa_velorange1", "Hexa VeloRange1", 1, 0, 0);
    set (391, "hexa_velorange2", "Hexa VeloRange2", 1, 0, 1);
    set (392, "hexa_gaterange1", "Hexa GateRange1", 1, 0, 0);
    set (393, "hexa_gaterange2", "Hexa GateRange2", 1, 0, 1);
    set (394, "hexa_prob1", "Hexa Prob", 1, 0, 1);

    // Modulation generators 1 and 2.
    for (int g = 1; g <= 2; ++g)
    {
        const juce::String d (g);
        const bool second = g == 2;
        set (second ? 396 : 395, "mod_onoff" + d, "Mod" + d + " OnOff", 1, 1, 1);
        set (second ? 398 : 397, "mod_typemenu" + d, second ? "Mod2 Type" : "Mod1 Type ", 2, 1, 0);
        set (second ? 400 : 399, "mod_smooth" + d, "Mod" + d + " Smooth", 1, 0, 0);

        const int lfo = second ? 405 : 401;
        set (lfo + 0, "mod_lfo" + d + "_wave", "LFO" + d + " Wave", 5, 1, 0);
        set (lfo + 1, "mod_lfo" + d + "_rate", "LFO" + d + " Rate", 1, 0, 0.3f);
        set (lfo + 2, "mod_lfo" + d + "_ratesync", "LFO" + d + " Rate Sync", 1, 1, 0);
        set (lfo + 3, "mod_lfo" + d + "_phase", "LFO" + d + " Phase", 1, 0, 0);

        const int step = second ? 428 : 409;
        set (step + 0, "mod_stepseq" + d + "_dir", "Step SEQ" + d + " Dir", 5, 1, 0);
        set (step + 1, "mod_stepseq" + d + "_spd", "Step SEQ" + d + " Speed", 19, 1, 7);
        set (step + 2, "mod_stepseq" + d + "_size", "Step SEQ" + d + " Size", 14, 1, 14);
        setFamily (step + 3, "mod_stepseq" + d + "_step", "Step SEQ" + d + " Step", 1, 16, 1, 0, 0);

        const int grid = second ? 468 : 447;
        set (grid + 0, "mod_gridseq" + d + "_dir", "Grid SEQ" + d + " Dir", 5, 1, 0);
        set (grid + 1, "mod_gridseq" + d + "_spd", "Grid SEQ" + d + " Speed", 19, 1, 7);
        set (grid + 2, "mod_gridseq" + d + "_size", "Grid SEQ" + d + " Size", 14, 1, 14);
        set (grid + 3, "mod_gridseq" + d + "_onvalue", "Grid SEQ" + d + " OnVal", 1, 0, 1);
        set (grid + 4, "mod_gridseq" + d + "_offvalue", "Grid SEQ" + d + " OffVal", 1, 0, 0);
        setFamily (grid + 5, "mod_gridseq" + d + "_step", "Grid SEQ" + d + " Step", 1, 16, 1, 0, 0);
    }

    // Modulation matrix, four slots in two parts.
    for (int k = 1; k <= 4; ++k)
    {
        const juce::String d (k);
        const int first = 489 + (k - 1) * 6;
        set (first + 0, "modmatrix" + d + "_source", "ModMtrx" + d + " Source", 1, 1, 0);
        set (first + 1, "modmatrix" + d + "_target", "ModMtrx" + d + " Target", 3, 1, 0);
        set (first + 2, "modmatrix" + d + "_target_seq", "ModMtrx" + d + " Target Seq", 5, 1, 0);
        set (first + 3, "modmatrix" + d + "_target_midi", "ModMtrx" + d + " Target Midi", 2, 1, 0);
        set (first + 4, "modmatrix" + d + "_target_cc", "ModMtrx" + d + " Target CC", 127, 1, 0);
        set (first + 5, "modmatrix" + d + "_depth", "ModMtrx" + d + " Depth", 1, 0, 0.5f);

        const int second = 578 + (k - 1) * 2;
        set (second + 0, "modmatrix" + d + "_min", "ModMtrx" + d + " Min", 1, 0, 0);
        set (second + 1, "modmatrix" + d + "_range", "ModMtrx" + d + " Range", 1, 0, 1);
        const int third = 586 + (k - 1) * 2;
        set (third + 0, "modmatrix" + d + "_seqemenubutton", "ModMtrx" + d + " Target SeqEngine ON/OFF", 1, 1, 0);
        set (third + 1, "modmatrix" + d + "_target_seqe", "ModMtrx" + d + " Target SeqEngine", 25, 1, 0);
    }

    // Pattern, chainer, MIDI switches, step record, global settings.
    set (513, "pattern_snapshot", "Pattern Snapshot", 11, 1, 0);
    set (514, "chainer_onoff", "Chainer OnOff", 1, 1, 0);
    set (515, "chainer_size", "Chainer Size", 15, 1, 3);
    set (516, "chainer_speed", "Chainer Speed", 5, 1, 2);
    setFamily (517, "chainer_step", "Chainer Step", 1, 16, 11, 1, 0);
    set (533, "midiinput_input", "MidiInput OnOff", 1, 1, 0);
    set (534, "midi_mute", "Midi Mute", 1, 1, 0);
    set (535, "midi_learn", "Midi Learn", 1, 1, 0);
    set (536, "midi_steprec", "Midi StepRec", 1, 1, 0);
    setFamily (537, "steprec_step", "StepRec Step", 1, 16, 1, 1, 0);
    set (553, "global_goct", "Global Oct", 5, 1, 2);
    set (554, "global_transp", "Transpose", 24, 1, 12);
    set (555, "global_swing", "Swing", 1, 0, 0);
    set (556, "global_root", "Root Note", 11, 1, 0);
    set (557, "global_scale", "Note Scale", 23, 1, 0);
    set (558, "global_clock", "Global Clock", 17, 1, 5);
    set (559, "midiout_ch", "MidiOut CH", 15, 1, 0);
    set (560, "midiout_chlock", "MidiOut CH Lock", 1, 1, 0);
    set (561, "roottransp_onoff", "Root Transp", 1, 1, 0);
    set (562, "customscale_onoff", "Custom Scale", 1, 1, 0);
    set (563, "scalelock", "Scale Lock", 1, 1, 0);
    setFamily (564, "customscale_button", "CScale Bttn", 1, 12, 1, 1, 1);
    set (576, "miditrig_onoff", "Midi Trig OnOff", 1, 1, 0);
    set (577, "miditrig_mode", "Midi Trig Mode", 2, 1, 0);

    jassert ((int) indexById.size() == numParameters);
}
