// The sub-cards of a numerical model for the device-kit bench: each line
// names a sub-card kind and its parameters ("doping uniform n.type
// conc=1e16"), added and set through the program's card table as the deck
// reader does. Flags, integers and reals only.
#pragma once

#include "grelt/input/card_table.h"
#include "input/numdev_cards.h"

#include "circuit/device.h"

#include <sstream>
#include <string>
#include <vector>

// An empty text when every line was read, else what was refused.
inline std::string kitNumericalCards(ModelHeader* model, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        const int k = inp_numdev_card_kind(word.c_str());
        if (k < 0)
            return "no sub-card kind " + word;
        const NumdevCardKind& kind = numericalCardTable[k];
        void* card = nullptr;
        if (kind.addCard(&card, model) != ERR_OK)
            return "cannot add " + word;
        while (words >> word) {
            const std::size_t equals = word.find('=');
            const std::string key = word.substr(0, equals);
            const int row = inp_numdev_param_index(key.c_str(), kind.params, *kind.paramCount);
            if (row < 0)
                return "no parameter " + key + " on " + kind.name;
            const ParamDescriptor& descriptor = kind.params[row];
            ParamValue value {};
            switch (descriptor.dataType & PARM_VALUE_MASK) {
            case PARM_FLAG: value.iValue = 1; break;
            case PARM_INT: value.iValue = std::stoi(word.substr(equals + 1)); break;
            case PARM_REAL: value.rValue = std::stod(word.substr(equals + 1)); break;
            default: return "parameter " + key + " is not a flag, an integer or a real";
            }
            if (kind.setParam(descriptor.paramId, &value, card) != ERR_OK)
                return "refused " + word;
        }
    }
    return "";
}
