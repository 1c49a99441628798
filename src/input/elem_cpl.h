// The reading steps of the P card (coupled lines) that the Y card (the
// simple lossy line, which becomes a P card for a coupled-line model) takes
// too. Every problem becomes text on the card.
#pragma once

struct ElementCard;
struct NodeRecord;
struct inp_model;

// Reads the model name the card must give, interns it and looks the model
// up. False, with "model name is not found" on the card, when the card ends
// first; else *entry is the model's entry, or null with the lookup's text
// on the card.
bool elem_cpl_model(ElementCard& e, inp_model** entry);

// Enters the node of the name (taken over; *name becomes the stored one).
// False, with the failure's text on the card and the name released, when
// the node cannot be made.
bool elem_cpl_enter_node(ElementCard& e, char** name, NodeRecord** node);

// The number that follows at the cursor; *given is 0 (and the value 0)
// when none does.
double elem_cpl_number(const char** cursor, int* given);
