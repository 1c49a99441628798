// The terminals the bipolar family's descriptors name: those of the
// three-terminal FETs (JFETs, MESFETs, HFETs) and of the four-terminal
// bipolar transistors (BJT, VBIC).
#pragma once

inline constexpr const char* BIPfetTerminalNames[] = { "Drain", "Gate", "Source" };
inline constexpr const char* BIPbjtTerminalNames[] = { "collector", "base", "emitter", "substrate" };
