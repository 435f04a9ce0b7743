#pragma once
// The listening files zblcheck writes on request, of what the decoded module plays: a VGM
// register log (--vgm FILE) and a WAV preview (--wav FILE), both at the tick rate --hz gives
// (50 or 60; 60 when not given).

#include <string>
#include <vector>

#include "check/chip_frames.h"
#include "cli/check_command_line.h"
#include "cli/check_run.h"
#include "common/status.h"
#include "export/listening_clock.h"

namespace convzbl {

// Fails with one line on any --hz value but 50 and 60.
Status listening_frame_rate(const CheckCommandLine& line, FrameRate& rate);

// A song through its loop; a sound-effect module as its SCC effects in table order, then its
// PSG effects, a second of silence between any two.
ChipFrames listening_frames(const CheckOutcome& outcome, FrameRate rate);

// Writes the files the command line asks for, each in one piece (a failure leaves no half
// file), and adds one report line per file written. `title` is the song's, as stored.
Status write_listening_files(const CheckCommandLine& line, FrameRate rate,
                             const CheckOutcome& outcome, const std::string& title,
                             std::vector<std::string>& report);

}  // namespace convzbl
