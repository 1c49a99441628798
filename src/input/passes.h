// Turning a read deck into a circuit.
//
// The build runs three passes over the cards after the title card:
//   1. inp_pass_models: every ".model" card goes into the model list;
//   2. inp_pass_elements: every element card becomes an instance (its parser
//      chosen by the card's first letter) and every dot card its effect
//      (analysis jobs, options); ".end" ends the pass;
//   3. inp_pass_initial: ".nodeset" and ".ic" values are set on the nodes.
// The model list is released between the second and the third pass.
// Errors never stop a pass: each becomes text joined to the errorText of
// the card that caused it.
#pragma once

struct CircuitRecord;
struct NodeRecord;
struct ParamDescriptor;
struct TaskRecord;
struct card_record;
struct inp_symtab;

void inp_pass_models(card_record* first, inp_symtab* table);
int inp_pass_elements(card_record* first, CircuitRecord* circuit, inp_symtab* table, TaskRecord* task);
void inp_pass_initial(card_record* first, CircuitRecord* circuit, inp_symtab* table, int nodeParamCount,
                      const ParamDescriptor* nodeParams);

// One ".options" card: each option word set on the task's option block.
void inp_options_card(CircuitRecord* circuit, TaskRecord* task, card_record* card, inp_symtab* table);

// One dot card of the element pass; 1 for ".end", else 0.
int inp_dot_card(CircuitRecord* circuit, TaskRecord* task, card_record* card, inp_symtab* table,
                 NodeRecord* ground);

// The element-card parsers, by first letter.
using InpElementParser = void (*)(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_a(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_b(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_c(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_d(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_e(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_f(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_g(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_h(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_i(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_j(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_k(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_l(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_m(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_o(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_p(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_q(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_r(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_s(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_t(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_u(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_v(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_w(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_y(CircuitRecord* circuit, inp_symtab* table, card_record* card);
void inp_elem_z(CircuitRecord* circuit, inp_symtab* table, card_record* card);

// The A-card parser of the code-model layer, which fills it at start-up.
// While it is null an A card gets its "not supported" text and makes
// nothing.
extern InpElementParser inp_code_model_parser;

// The ground node made by the current element pass (Q cards use it for a
// substrate that the card does not name).
extern NodeRecord* inp_ground_node;

// The circuit builder's work on a deck: counts its cards, makes the symbol
// table (and makes it current), the circuit, its task and the options job,
// and runs the three passes. A failing creation step prints "%s: %s\n" with
// the step's name and the code's text on cp_error_stream and gives that
// code, leaving nothing made. The caller owns what it receives: the circuit
// (CKTfree), the task (deleteTask) and the table (inp_symtab_free_names).
// The symbol table is left as inp_current_symtab.
int inp_build_circuit(card_record* deck, CircuitRecord** circuit, TaskRecord** task, inp_symtab** table);
