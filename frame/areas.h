// areas — the work areas the program keeps its tables in.
//
// Owns: which table each work area holds. Does not own: the areas themselves (platform
// workarea). Calls below: nothing.
#pragma once

namespace frame::area {

constexpr int Base = 1;          // the current knowledge base, selected between procedures
constexpr int Protocol = 2;      // the consultation protocol "tproto.omb"
constexpr int PreviousBase = 3;  // the base of a previous question shown from another base
constexpr int OtherBase = 4;     // another base, looked at briefly (appended, tested for records)
constexpr int Format = 6;        // a report head format table
constexpr int PrinterSetup = 7;  // the printer setup "druart.omb" with its index "p_nr"
constexpr int Drivers = 8;       // the driver library "TREIBER.OMB", open while browsed
constexpr int Catalogue = 8;     // the script catalogue "SORIL.OMB", open while shown

}  // namespace frame::area
