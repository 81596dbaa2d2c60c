#pragma once

#include "gui/lookandfeel/WymCLAF_Looks.h"

// Labels drawn as step LEDs, note displays and step numbers, as faces of the
// configured label look (WymCLAF_Looks.h). A panel lights or dims an LED by
// changing the label's colours: backgroundColourId and textColourId, read on
// every paint. Size-dependent shapes are rebuilt when the label's width or
// height changes.
namespace WymCLAF_LedFaces
{
extern const WymCLAF_LabelFace circle, ring, filled, frame, bracketedNote, note, stepNumber;
} // namespace WymCLAF_LedFaces

// A ring in the background colour with the text small in the bottom-right
// corner ("Robot Bold", text colour).
using WymCLAF_CircleLed = WymCLAF_FacedLabel<WymCLAF_LedFaces::circle>;

// An outer and an inner circle outlined in the background colour, the inner
// one filled in the text colour. No text.
using WymCLAF_StepLed = WymCLAF_FacedLabel<WymCLAF_LedFaces::ring>;

// The whole label filled with the text colour. No text.
using WymCLAF_StepLed2 = WymCLAF_FacedLabel<WymCLAF_LedFaces::filled>;

// A 1-pixel frame in the text colour under a fill of the background colour:
// an opaque background hides the frame, a transparent one leaves an empty cell.
using WymCLAF_StepLedLabel = WymCLAF_FacedLabel<WymCLAF_LedFaces::frame>;

// A note name ("Robot Black") between square brackets drawn in the
// background colour, on a faint tint of it (alpha 0x0C).
using Orvanta_CLAF_NoteDispLabel = WymCLAF_FacedLabel<WymCLAF_LedFaces::bracketedNote>;

// A centred note name in "Robot Bold", no background.
using WymCLAF_NoteDispLabel2 = WymCLAF_FacedLabel<WymCLAF_LedFaces::note>;

// A step number ("Robot Medium") in a faint frame of the text colour.
using WymCLAF_StepNumbLabel = WymCLAF_FacedLabel<WymCLAF_LedFaces::stepNumber>;
