// Names the game code looks up by exact text: scenes it loads or tests for, and scene objects it finds.
// Runs of full stops and dashes are part of the names; the scene files spell them the same way.
#pragma once

namespace names {

// ---- scenes --------------------------------------------------------------------------------------------
inline constexpr char kMenuMain[] = "MenuMain";
inline constexpr char kNorvessaIce1[] = "NorvessaICE1";
inline constexpr char kNorvessaIce1Fenmarra[] = "NorvessaICE1fenmarra";
inline constexpr char kNorvessaIce1Fenmarra2[] = "NorvessaICE1fenmarra2";
inline constexpr char kNorvessaIce2Pack[] = "NorvessaICE2pack";
inline constexpr char kNorvessaSink[] = "NorvessaSINK";

// ---- control objects -----------------------------------------------------------------------------------
/// "DAY NIGHT CONTROL" and 35 full stops: the time-of-day controller (also the view-controls canvas).
inline constexpr char kDayNightControl[] = "DAY NIGHT CONTROL...................................";
/// "TOUCH CONTROLER" and 37 full stops: the touch switch of the liner's controls.
inline constexpr char kTouchControler[] = "TOUCH CONTROLER.....................................";
/// "CANVAS" and 20 full stops: the liner's second controls canvas.
inline constexpr char kControlsCanvas[] = "CANVAS....................";
/// The same canvas of the rescue ship.
inline constexpr char kControlsCanvasCath[] = "CANVAS.................... (Cath)";
/// The score canvas: "CANVAS", 20 full stops, " (SCORE)".
inline constexpr char kScoreCanvas[] = "CANVAS.................... (SCORE)";
inline constexpr char kNorvessaMainControl[] = "NORVESSA.MAIN.CONTROL";
inline constexpr char kCarpathiaMainControl[] = "RMS_Carpathia.MAIN.CONTROL";
inline constexpr char kMissionFailed[] = "MISSION FAILED";

// ---- the liner -----------------------------------------------------------------------------------------
/// The sinking coordinator's object.
inline constexpr char kNorvessa3[] = "Norvessa3";
inline constexpr char kNorvessaHull[] = "NorvessaHULL";
inline constexpr char kHullFront[] = "HullNorvess.Front";
inline constexpr char kHullFrontCollider[] = "HullNorvess.Front.Collider";
inline constexpr char kHullFrontDeckIce[] = "HullNorvess.Front.Deck.Ice";
inline constexpr char kHullReflectionControl[] = "HullNorvess.Reflection.Control";
inline constexpr char kReflectionRender[] = "Reflection Render";
/// The power-out marker of the sinking.
inline constexpr char kSinkPowerOut[] = "SINK.point.POWER.OUT";
/// "SINK.point.SHIP---SPLIT" and 17 dashes: the hull-split marker.
inline constexpr char kSinkShipSplit[] = "SINK.point.SHIP---SPLIT-----------------";

} // namespace names
