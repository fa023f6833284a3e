// The console's timeline calibration: what each operation costs, in seconds. All pacing of the
// programs follows from these figures, in every backend alike.
//
// Chosen so that a pause step is 0.5 ms (the answer countdown of 40 timer steps of 50 pause
// steps then shows about one number a second), the typewriter banner types about 45 characters a
// second, a blinking picture region (one poll and one XOR of a 90x60 block) changes about three
// times a second, and the title's 349 slide steps show the motion over about three seconds.
#pragma once

namespace console::timing {

inline constexpr double pauseStep = 0.0005;
inline constexpr double keyPoll = 0.0002;
inline constexpr double clockRead = 0.00005;
inline constexpr double setCursor = 0.0005;
inline constexpr double printCall = 0.0025;
inline constexpr double printCharacter = 0.0005;
inline constexpr double lineBase = 0.0003;
inline constexpr double linePixel = 0.00001;
inline constexpr double boxPixel = 0.000002;
inline constexpr double floodPixel = 0.000005;
inline constexpr double blockBase = 0.008;
inline constexpr double blockByte = 0.00035;
inline constexpr double getBlockByte = 0.00005;
inline constexpr double clear = 0.005;
inline constexpr double modeSwitch = 0.02;
inline constexpr double picture = 0.05;
inline constexpr double beep = 0.25;
inline constexpr double beepHz = 800;
// A real-time backend lets the timeline run this far ahead of the wall clock before it sleeps,
// so that a loop of cheap operations costs few wake-ups (a key still wakes it at once).
inline constexpr double paceSlack = 0.02;

}  // namespace console::timing
