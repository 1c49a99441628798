// The circuit builder's part that needs no front end: the circuit, its
// default task and options job, and the three passes over the deck.
#include "input/passes.h"

#include "input/deck.h"
#include "input/input_sim.h"
#include "input/models.h"
#include "input/symtab.h"

#include "circuit/util/memory.h"

namespace {

// Interns a fixed name; a name already present counts as success.
ErrorCode build_name(const char* text, inp_symtab* table, char** name)
{
    *name = txt_clone(text);
    int code = inp_name_insert(name, table);
    return code == ERR_EXISTS ? ERR_OK : code;
}

} // namespace

// On success the caller receives the circuit, task and table; on failure what was built is
// released and the three outputs stay null.
int inp_build_circuit(card_record* deck, CircuitRecord** circuitOut, TaskRecord** taskOut, inp_symtab** tableOut)
{
    *circuitOut = nullptr;
    *taskOut = nullptr;
    *tableOut = nullptr;
    // The count includes the title card and sizes the symbol table.
    int count = 0;
    for (card_record* card = deck; card; card = card->next)
        count++;
    inp_symtab* table = inp_symtab_new(count);
    inp_current_symtab = table;

    CircuitRecord* circuit = nullptr;
    ErrorCode code = activeSimulator->circuitCreate(&circuit);
    if (code != ERR_OK) {
        report_error_code(code, "CKTinit");
        inp_symtab_free_names(table);
        return code;
    }
    TaskRecord* task = nullptr;
    char* taskName = nullptr;
    // Serves both as the failure flag for the steps below and as the label in the error report.
    const char* failedStep = nullptr;
    code = build_name("default", table, &taskName);
    if (code != ERR_OK)
        failedStep = "newUid";
    else if ((code = activeSimulator->newTask(circuit, &task, taskName, nullptr)) != ERR_OK)
        failedStep = "newTask";
    // A negative index means the simulator has no such analysis, and the circuit is then built
    // without an options job.
    int optionsType = inp_analysis_index("options");
    if (!failedStep && optionsType >= 0) {
        char* optionsName = nullptr;
        JobHeader* options = nullptr;
        code = build_name("options", table, &optionsName);
        if (code != ERR_OK)
            failedStep = "newUid";
        else if ((code = activeSimulator->analysisCreate(circuit, optionsType, optionsName, &options, task)) !=
                 ERR_OK)
            failedStep = "createOptions";
    }
    // The task is deleted while its circuit still exists, since deleteTask needs both; the names
    // go last.
    if (failedStep) {
        report_error_code(code, failedStep);
        if (task)
            activeSimulator->deleteTask(circuit, task);
        activeSimulator->circuitDestroy(circuit);
        inp_symtab_free_names(table);
        return code;
    }

    // The title card is skipped. Models are gathered before the elements so that an element may
    // refer to a model defined further down the deck, and they are freed only once the element
    // pass is done. The initial pass comes last, when the elements have already been entered in
    // the circuit.
    card_record* first = deck ? deck->next : nullptr;
    inp_pass_models(first, table);
    inp_pass_elements(first, circuit, table, task);
    inp_free_models();
    inp_pass_initial(first, circuit, table, activeSimulator->nodeParamCount, activeSimulator->nodeParams);

    *circuitOut = circuit;
    *taskOut = task;
    *tableOut = table;
    return ERR_OK;
}
