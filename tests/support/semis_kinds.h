// Semiconductor device kinds for the card-parser tests, under the names of
// the kinds that the J, M, Q, Z and D cards look for: "Mos1", "BSIM3",
// "BSIM4", "B4SOI" (7 terminals), "SOI3" and "HiSIMHV" (6), "BJT", "VBIC",
// "NBJT2" (4), "JFET", "JFET2", "MES", "HFET1" (3), "Diode" and "NUMD" (2).
// They have the type-word flags of their model cards, "level", "version"
// (a text), "lmin", "lmax", "wmin" and "wmax" as model rows, "area" (or
// "l" and "w" for the MOSFETs) as instance rows, and no load. Every set is
// logged as "<name> <keyword>=<value>".
//
// Also a numerical-device card table of the 16 sub-card kinds in order, with
// rows in "doping" (flags "uniform", "gaussian"; reals "conc" and its alias
// "concentration", "x.low" and "x.high", which share the prefix "x.", and
// "refuse", whose set gives code 11), "x.mesh" (real "location", integer
// "node") and "models" (flags "bgn", "srh"). Adding a sub-card logs
// "add <kind>#<n>" (n counts the sub-cards from 1); setting a parameter logs
// "<kind>#<n> <keyword>=<value>" with the first keyword of the row's id.
#pragma once

#include "input/numdev_cards.h"

#include <initializer_list>
#include <string>
#include <vector>

extern std::vector<std::string> semisKindLog;

// Installs the recording front end, a device list holding the named kinds
// (all of them when the list is empty) and the simulator record, and empties
// the log. The numerical card table is not installed: tests that want it
// point inp_numdev_card_table at semisNumdevCards and clear it afterwards.
void semis_kinds_install(std::initializer_list<const char*> kinds = {});
void semis_kinds_remove();

// True when the log holds the entry.
bool semis_logged(const std::string& entry);

extern const NumdevCardKind semisNumdevCards[NUMDEV_CARD_KINDS];
