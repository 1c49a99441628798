// The reshape command: new dimensions for vectors, never new data or a new
// length. The words form groups: vector names, then a bracketed shape
// ([2][3], [2,3] and [2 3] are the same; one size may be left out and is
// then computed). Without any bracket, the first word names a vector whose
// shape the others take. Every message goes to standard output.
#include "frontend/vectors/vec_commands.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct reshape_shape {
    std::vector<int> sizes;
    int freeAt = -1;    // position of the size left out, -1 when none
    bool usable = true; // false after "underspecified" or "maximum"
};

bool reshape_is_blank(char c)
{
    return c == ' ' || c == '\t';
}

void reshape_skip_blanks(const std::string& text, size_t* at)
{
    while (*at < text.size() && reshape_is_blank(text[*at]))
        ++*at;
}

// Reads the shape after its '[' up to its final ']'. False after "syntax
// error specifying dimensions", which ends the command.
bool reshape_read_shape(const std::string& text, size_t* at, reshape_shape* shape)
{
    for (;;) {
        // A size, or the free size where no digit stands.
        reshape_skip_blanks(text, at);
        int position = static_cast<int>(shape->sizes.size());
        if (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at]))) {
            long size = 0;
            while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at]))) {
                if (size < 100000000)
                    size = size * 10 + (text[*at] - '0');
                ++*at;
            }
            shape->sizes.push_back(static_cast<int>(size));
        } else {
            if (shape->freeAt >= 0 && shape->usable) {
                std::printf("dimensions underspecified at dimension %d\n", position);
                shape->usable = false;
            }
            shape->freeAt = position;
            shape->sizes.push_back(1);
        }
        if (shape->sizes.size() > VEC_MAXDIMS && shape->usable) {
            std::printf("Maximum of %d dimensions possible\n", VEC_MAXDIMS);
            shape->usable = false;
        }
        // The separator: ',', "][", blanks, or the final ']'.
        size_t before = *at;
        reshape_skip_blanks(text, at);
        if (*at < text.size() && text[*at] == ',') {
            ++*at;
            continue;
        }
        if (*at < text.size() && text[*at] == ']') {
            ++*at;
            if (*at < text.size() && text[*at] == '[') {
                ++*at;
                continue;
            }
            return true;
        }
        if (*at > before && *at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])))
            continue;
        std::fputs("syntax error specifying dimensions\n", stdout);
        return false;
    }
}

// Gives one vector the shape: the free size (or one more, last, size when
// none is free) takes what the given sizes leave of its size.
void reshape_apply(vec_record* v, const reshape_shape& shape)
{
    long long size = 1;
    for (int d = 0; d < v->vr_numdims; d++)
        size *= v->vr_dims[d];
    if (size != v->vr_length) {
        std::printf("dimensions of \"%s\" were inconsistent\n", v->vr_name);
        size = v->vr_length;
    }
    long long product = 1;
    for (int s : shape.sizes)
        product *= s;
    if (product == 0 || size % product != 0) {
        std::printf("dimensions don't fit \"%s\" (total size = %lld)\n", v->vr_name, size);
        return;
    }
    std::vector<int> sizes = shape.sizes;
    int quotient = static_cast<int>(size / product);
    if (shape.freeAt >= 0)
        sizes[static_cast<size_t>(shape.freeAt)] = quotient;
    else if (quotient >= 2)
        sizes.push_back(quotient);
    if (sizes.size() > VEC_MAXDIMS) {
        std::printf("Maximum of %d dimensions possible\n", VEC_MAXDIMS);
        return;
    }
    v->vr_numdims = static_cast<int>(sizes.size());
    for (size_t d = 0; d < sizes.size(); d++)
        v->vr_dims[d] = sizes[d];
}

// Reshapes every vector each name designates ("'%s' vector not found" for
// a name that designates none).
void reshape_group(const std::vector<std::string>& names, const reshape_shape& shape)
{
    for (const std::string& word : names) {
        char* name = cp_strip_quotes(word.c_str());
        vec_record* found = vec_get(name);
        if (!found)
            std::printf("'%s' vector not found\n", name);
        for (vec_record* v = found; v; v = v->vr_link)
            reshape_apply(v, shape);
        mem_release(name);
    }
}

// Without brackets: the first name is the vector whose shape the others
// take.
void reshape_like(const std::vector<std::string>& names)
{
    char* name = cp_strip_quotes(names.front().c_str());
    vec_record* model = vec_get(name);
    if (!model) {
        std::printf("'%s' dimensions vector not found\n", name);
        mem_release(name);
        return;
    }
    mem_release(name);
    reshape_shape shape;
    for (int d = 0; d < model->vr_numdims && d < VEC_MAXDIMS; d++)
        shape.sizes.push_back(model->vr_dims[d]);
    reshape_group(std::vector<std::string>(names.begin() + 1, names.end()), shape);
}

} // namespace

void com_reshape(WordListNode* words)
{
    // The shape may run across words: the groups are read from the words
    // joined with blanks.
    char* joined = wordlist_join(words);
    std::string text = joined;
    mem_release(joined);
    size_t at = 0;
    bool firstGroup = true;
    for (;;) {
        // The names up to the '[' that starts the shape.
        std::vector<std::string> names;
        bool bracket = false;
        for (;;) {
            reshape_skip_blanks(text, &at);
            if (at >= text.size())
                break;
            size_t start = at;
            while (at < text.size() && !reshape_is_blank(text[at]) && text[at] != '[')
                at++;
            if (at > start)
                names.push_back(text.substr(start, at - start));
            if (at < text.size() && text[at] == '[') {
                at++;
                bracket = true;
                break;
            }
        }
        if (!bracket) {
            if (firstGroup && !names.empty())
                reshape_like(names);
            else if (!names.empty())
                std::fputs("syntax error specifying dimensions\n", stdout);
            return;
        }
        firstGroup = false;
        reshape_shape shape;
        if (!reshape_read_shape(text, &at, &shape))
            return;
        if (shape.usable)
            reshape_group(names, shape);
    }
}
