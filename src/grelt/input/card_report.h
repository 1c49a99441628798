// Messages of the numerical-device card checks and setups.
//
// They go through the front end's error report with their severity
// (ERR_WARNING, ERR_FATAL, ERR_INFO); a Note (ERR_INFO) is reported only
// while the variable "printinfo" is set. The text is formatted here, so the
// front end prints it as it stands.
#pragma once

[[gnu::format(printf, 2, 3)]] void cardReport(int severity, const char* format, ...);
