// Typed parameter values, the keyword list of element cards, error texts
// on cards, and the by-keyword set and ask operations.
#include "input/values.h"

#include "input/deck.h"
#include "input/inp_ptree.h"
#include "input/input_sim.h"
#include "input/symtab.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

ParamValue parsedValue;
void* parsedOwned = nullptr;  // the text or array of the last value

void* inp_keep(void* block)
{
    mem_release(parsedOwned);
    parsedOwned = block;
    return block;
}

template <typename T>
T* inp_keep_vector(const std::vector<T>& values)
{
    if (values.empty()) {
        inp_keep(nullptr);
        return nullptr;
    }
    T* array = mem_alloc_array<T>(values.size());
    for (size_t i = 0; i < values.size(); i++)
        array[i] = values[i];
    return static_cast<T*>(inp_keep(array));
}

int inp_round(double x)
{
    return static_cast<int>(std::floor(x + 0.5));
}

} // namespace

double inp_parse_finite(const char** cursor, int* error)
{
    double x = inp_parse_number(cursor, error, 1);
    if (*error == 0 && !std::isfinite(x)) {
        *error = 2;
        return 0.0;
    }
    return x;
}

ParamValue* inp_parse_value(int type, const char** cursor, inp_symtab* table, CircuitRecord* circuit)
{
    int error = 0;
    parsedValue = ParamValue {};
    switch (PARMvalueKind(type)) {
    case PARM_FLAG:
        parsedValue.iValue = 1;
        return &parsedValue;
    case PARM_INT: {
        double x = inp_parse_finite(cursor, &error);
        if (error == 2 || std::fabs(x) > INT_MAX)
            return nullptr;
        parsedValue.iValue = error ? 0 : inp_round(x);
        return &parsedValue;
    }
    case PARM_REAL: {
        double x = inp_parse_finite(cursor, &error);
        if (error == 2)
            return nullptr;
        parsedValue.rValue = error ? 0.0 : x;
        return &parsedValue;
    }
    case PARM_NODE: {
        char* name = nullptr;
        inp_next_token(cursor, &name, 1);
        NodeRecord* node = nullptr;
        int code = inp_node_insert(&name, circuit, table, &node);
        if (code != ERR_OK && code != ERR_EXISTS) {
            mem_release(name);
            return nullptr;
        }
        parsedValue.nValue = node;
        return &parsedValue;
    }
    case PARM_STRING: {
        char* text = nullptr;
        inp_quoted_token(cursor, &text);
        parsedValue.sValue = static_cast<char*>(inp_keep(text));
        return &parsedValue;
    }
    case PARM_INSTANCE: {
        char* name = nullptr;
        inp_next_token(cursor, &name, 1);
        inp_name_insert(&name, table);
        parsedValue.uValue = name;
        return &parsedValue;
    }
    case PARM_TREE:
        // The rest of the text is the expression; none when it does not parse.
        parsedValue.tValue = inp_parse_tree(circuit, table, cursor);
        return parsedValue.tValue ? &parsedValue : nullptr;
    case PARM_INT | PARM_VECTOR:
    case PARM_REAL | PARM_VECTOR: {
        bool integers = PARMvalueKind(type) == (PARM_INT | PARM_VECTOR);
        std::vector<double> reals;
        std::vector<int> ints;
        for (;;) {
            double x = inp_parse_finite(cursor, &error);
            if (error == 2 || (integers && std::fabs(x) > INT_MAX))
                return nullptr;
            if (error)
                break;
            if (integers)
                ints.push_back(inp_round(x));
            else
                reals.push_back(x);
        }
        if (integers) {
            parsedValue.v.numValue = static_cast<int>(ints.size());
            parsedValue.v.vec.iVec = inp_keep_vector(ints);
        } else {
            parsedValue.v.numValue = static_cast<int>(reals.size());
            parsedValue.v.vec.rVec = inp_keep_vector(reals);
        }
        return &parsedValue;
    }
    default: return nullptr;
    }
}

void inp_parse_value_release()
{
    inp_keep(nullptr);
    parsedValue = ParamValue {};
}

char* inp_dev_params(const char** cursor, CircuitRecord* circuit, int type, InstanceHeader* instance,
                     double* leading, int* leadingGiven, inp_symtab* table)
{
    int error = 0;
    double first = inp_parse_finite(cursor, &error);
    *leading = error ? 0.0 : first;
    *leadingGiven = error ? 0 : 1;
    if (error == 2)
        return inp_error_text(ERR_BAD_VALUE);

    const DeviceDescriptor* kind = inp_kind(type);
    while (**cursor) {
        const char* before = *cursor;
        char* word = nullptr;
        inp_next_token(cursor, &word, 1);
        if (!*word) {
            mem_release(word);
            if (*cursor == before)
                break;
            continue;
        }
        const ParamDescriptor* rows = nullptr;
        int rowCount = inp_instance_rows(kind, &rows);
        const ParamDescriptor* row = inp_find_row(rowCount, rows, word);
        if (!row) {
            std::string text = " unknown parameter (" + std::string(word) + ") \n";
            mem_release(word);
            return txt_clone(text.c_str());
        }
        mem_release(word);
        ParamValue* value = inp_parse_value(row->dataType, cursor, table, circuit);
        ErrorCode code = value ? activeSimulator->instanceParamSet(circuit, instance, row->paramId, value, nullptr)
                               : ERR_BAD_VALUE;
        if (code != ERR_OK)
            return inp_error_text(code);
    }
    return nullptr;
}

char* inp_error_join(char* first, char* second)
{
    if (first && !*first) {
        mem_release(first);
        first = nullptr;
    }
    if (second && !*second) {
        mem_release(second);
        second = nullptr;
    }
    if (!first)
        return second;
    if (!second)
        return first;
    std::string joined = std::string(first) + "\n" + second;
    mem_release(first);
    mem_release(second);
    return txt_clone(joined.c_str());
}

void inp_card_error(card_record* card, const char* text)
{
    if (text)
        card->errorText = inp_error_join(card->errorText, txt_clone(text));
}

void inp_card_error_take(card_record* card, char* text)
{
    card->errorText = inp_error_join(card->errorText, text);
}

ErrorCode inp_ask_inst_param(char* instanceName, const char* keyword, ParamValue* value, CircuitRecord* circuit,
                             int* type, InstanceHeader** instance, int* paramType, ParamValue* select)
{
    ErrorCode code = activeSimulator->instanceLookup(circuit, type, instance, instanceName, nullptr, nullptr);
    if (code != ERR_OK)
        return code;
    const ParamDescriptor* rows = nullptr;
    int rowCount = inp_instance_rows(inp_kind(*type), &rows);
    for (int i = 0; i < rowCount; i++) {
        const ParamDescriptor& row = rows[i];
        if (std::strcmp(row.keyword, keyword) != 0 || !(row.dataType & PARM_OUT))
            continue;
        if (paramType)
            *paramType = row.dataType;
        return activeSimulator->instanceParamAsk(circuit, *instance, row.paramId, value, select);
    }
    return ERR_NO_PARAM;
}

ErrorCode inp_set_job_param(int analysisType, CircuitRecord* circuit, JobHeader* job, const char* keyword,
                            ParamValue* value)
{
    if (!keyword || !*keyword)
        return ERR_NO_PARAM;
    const AnalysisDescriptor* analysis = inp_analysis(analysisType);
    if (!analysis)
        return ERR_NO_PARAM;
    const ParamDescriptor* row = inp_find_row(analysis->analysisParamCount, analysis->analysisParams, keyword);
    if (!row)
        return ERR_NO_PARAM;
    return activeSimulator->setAnalysisParm(circuit, job, row->paramId, value);
}

ErrorCode inp_set_param_by_name(const char* keyword, ParamValue* value, CircuitRecord* circuit, int type,
                                InstanceHeader* instance)
{
    const ParamDescriptor* rows = nullptr;
    int rowCount = inp_instance_rows(inp_kind(type), &rows);
    const ParamDescriptor* row = inp_find_row(rowCount, rows, keyword);
    if (!row)
        return ERR_NO_PARAM;
    return activeSimulator->instanceParamSet(circuit, instance, row->paramId, value, nullptr);
}
