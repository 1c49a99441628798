// Library files and their sections.
//
// While a deck is read, every library file that a ".lib file section" line
// names is read once into a deck of its own. After the top-level read the
// requested sections (those the deck asks for, and those that requested
// sections ask for in turn) are spliced in behind the cards that request
// them; everything else of the library files is freed. A requested section
// that its file does not hold is a fatal deck error, as one without its
// ".endl" is.
#include "input/deck_internal.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct LibraryRequest {
    std::string section;
    card_record* requester;
};

struct LibraryFile {
    std::string key;   // the name as written, lower-cased
    std::string name;  // the name as first written, for messages
    card_record* deck = nullptr;
    std::vector<LibraryRequest> requests;

    LibraryFile() = default;
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;
    ~LibraryFile() { inp_free_cards(deck, 1); }

    card_record* requesterOf(const std::string& section) const
    {
        for (const LibraryRequest& request : requests) {
            if (request.section == section)
                return request.requester;
        }
        return nullptr;
    }
};

std::vector<std::unique_ptr<LibraryFile>> libraryTable;

std::string lib_key(const std::string& name)
{
    std::string key = deck_expand_name(name);
    size_t newline = key.find('\n');
    if (newline != std::string::npos)
        key.resize(newline);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

LibraryFile* lib_find(const std::string& key)
{
    for (auto& library : libraryTable) {
        if (library->key == key)
            return library.get();
    }
    return nullptr;
}

// A second word beginning with "$" is a comment, not a section.
bool lib_has_section(const std::string& second)
{
    return !second.empty() && second[0] != '$';
}

// The section name of a section-opening card (".lib name"), or "".
std::string lib_opened_section(const card_record* card)
{
    if (!deck_keyword(card->text, ".lib"))
        return std::string();
    std::string first, second;
    deck_lib_words(card->text, &first, &second);
    if (lib_has_section(second))
        return std::string();
    return first;
}

// The sections of a library that the deck requests: each one must be in
// the file and end at an ".endl" before another section begins. A request
// for a section the file does not hold is a fatal deck error too (the
// models of the section would be missing without a word).
void lib_check_sections(const LibraryFile& library, const std::vector<card_record*>& cards)
{
    std::vector<std::string> found;
    bool inside = false;
    for (card_record* card : cards) {
        if (inside && deck_keyword(card->text, ".endl")) {
            inside = false;
        } else if (inside && deck_keyword(card->text, ".lib")) {
            std::fputs("ERROR: .lib is missing .endl!\n", stderr);
            throw DeckAbandoned {};
        } else if (!inside) {
            std::string opened = lib_opened_section(card);
            inside = !opened.empty() && library.requesterOf(opened);
            if (inside)
                found.push_back(opened);
        }
    }
    if (inside) {
        // A section that runs to the end of its file would cut the deck
        // off behind its requesting card.
        std::fputs("ERROR: .lib is missing .endl!\n", stderr);
        throw DeckAbandoned {};
    }
    for (const LibraryRequest& request : library.requests) {
        if (std::find(found.begin(), found.end(), request.section) == found.end()) {
            std::fprintf(stderr, "Error: .lib: no section %s in the library file %s\n", request.section.c_str(),
                         library.name.c_str());
            throw DeckAbandoned {};
        }
    }
}

// The library file of a reference, read into the table unless it is there.
LibraryLine lib_load(const std::string& name, int depth, const DeckPlace& place)
{
    // File names are case-sensitive here: the lower-cased name is only the
    // key under which the library is kept; the file is opened as written.
    std::string key = lib_key(name);
    if (lib_find(key))
        return LIB_REFERENCE;
    DeckOpened opened;
    int openError = 0;
    FILE* file = deck_open_named_file(name, place, &opened, &openError);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", deck_expand_name(name).c_str(), std::strerror(openError));
        // The deck is read on without the line; a batch run fails.
        card_error_count();
        return LIB_OPEN_FAILED;
    }
    auto library = std::make_unique<LibraryFile>();
    library->key = key;
    library->name = deck_expand_name(name);
    LibraryFile* entry = library.get();
    libraryTable.push_back(std::move(library));
    card_record* cards = nullptr;
    struct Closer {
        FILE* file;
        ~Closer() { std::fclose(file); }
    } closer { file };
    if (depth + 1 >= DECK_MAX_NESTING) {
        std::fprintf(stderr, "%s: files nested more than %d deep\n", name.c_str(), DECK_MAX_NESTING);
        throw DeckAbandoned {};
    }
    DeckPlace inner { opened.haveDirectory ? opened.directory.c_str() : nullptr, opened.fileDirectory.c_str() };
    try {
        deck_read_nested(file, &cards, depth + 1, inner, true);
    } catch (const DeckLineError& error) {
        std::fprintf(stderr, "%s: %s\n", entry->name.c_str(), deck_line_error_text(error.line, error.fault).c_str());
        std::fputs("Error: .lib statement failed.\n", zn_error_stream());
        throw DeckAbandoned {};
    }
    entry->deck = cards;
    return LIB_REFERENCE;
}

// A line of a library section left unread until the section is spliced in.
struct DeferredLine {
    bool include = false;  // an .include line, else a library reference
    std::string name;      // the file name as written
    int depth = 0;         // the depth of the file that holds the line
    bool haveDirectory = false;
    std::string directory;
    bool haveFileDirectory = false;
    std::string fileDirectory;

    DeckPlace place() const
    {
        return { haveDirectory ? directory.c_str() : nullptr, haveFileDirectory ? fileDirectory.c_str() : nullptr };
    }
};
std::unordered_map<const card_record*, DeferredLine> deferredLines;

// Reads what a deferred line of a requested section names: the included
// cards go in behind its card; a library file goes into the table.
void lib_read_deferred(card_record* card)
{
    auto found = deferredLines.find(card);
    if (found == deferredLines.end())
        return;
    DeferredLine line = std::move(found->second);
    deferredLines.erase(found);
    if (!line.include) {
        lib_load(line.name, line.depth, line.place());
        return;
    }
    card_record* included = deck_read_deferred_include(line.name, line.depth, line.place());
    if (!included)
        return;
    card_record* last = included;
    while (last->next)
        last = last->next;
    last->next = card->next;
    card->next = included;
}

} // namespace


void lib_table_reset()
{
    libraryTable.clear();
    deferredLines.clear();
}

bool lib_table_empty()
{
    return libraryTable.empty();
}

LibraryLine lib_read_reference(const char* line, int depth, const DeckPlace& place)
{
    std::string name, section;
    deck_lib_words(line, &name, &section);
    if (name.empty())
        return LIB_NAME_MISSING;
    if (!lib_has_section(section))
        return LIB_ORDINARY;
    return lib_load(name, depth, place);
}

void lib_defer_line(card_record* card, bool include, const std::string& name, int depth, const DeckPlace& place)
{
    DeferredLine& line = deferredLines[card];
    line.include = include;
    line.name = name;
    line.depth = depth;
    line.haveDirectory = place.directory != nullptr;
    line.directory = place.directory ? place.directory : "";
    line.haveFileDirectory = place.fileDirectory != nullptr;
    line.fileDirectory = place.fileDirectory ? place.fileDirectory : "";
}

void lib_collect_sections(card_record* cards, const char* section)
{
    bool inside = false;
    for (card_record* card = cards; card; card = card->next) {
        if (section && deck_keyword(card->text, ".endl")) {
            inside = false;
            continue;
        }
        // The includes and references of a requested section are read now.
        if (section && inside)
            lib_read_deferred(card);
        if (!deck_keyword(card->text, "*lib") && !deck_keyword(card->text, ".lib"))
            continue;
        std::string first, second;
        deck_lib_words(card->text, &first, &second);
        if (!lib_has_section(second)) {
            if (section && first == section)
                inside = true;
            continue;
        }
        if (section && !inside)
            continue;
        std::string key = lib_key(first);
        for (auto& library : libraryTable) {
            if (library->key != key || library->requesterOf(second))
                continue;
            library->requests.push_back({ second, card });
            lib_collect_sections(library->deck, second.c_str());
        }
        card->text[0] = '*';
    }
}

void lib_splice(card_record* deck, int* lineCounter)
{
    for (auto& library : libraryTable)
        library->requests.clear();
    lib_collect_sections(deck, nullptr);

    // Every library is checked before anything is relinked, so that an
    // abandoned deck is still whole and can be freed.
    std::vector<std::vector<card_record*>> snapshots;
    for (auto& library : libraryTable) {
        std::vector<card_record*> cards;
        for (card_record* card = library->deck; card; card = card->next)
            cards.push_back(card);
        lib_check_sections(*library, cards);
        snapshots.push_back(std::move(cards));
    }

    for (size_t i = 0; i < libraryTable.size(); i++) {
        LibraryFile* library = libraryTable[i].get();
        bool inside = false;
        card_record* follower = nullptr;
        int position = 0;
        for (card_record* card : snapshots[i]) {
            if (inside) {
                card->lineNumber = (*lineCounter)++;
                card->fileLineNumber = ++position;
                if (deck_keyword(card->text, ".endl")) {
                    card->text[0] = '*';
                    card->next = follower;
                    inside = false;
                }
                continue;
            }
            std::string opened = lib_opened_section(card);
            card_record* requester = opened.empty() ? nullptr : library->requesterOf(opened);
            if (requester) {
                card->text[0] = '*';
                follower = requester->next;
                requester->next = card;
                inside = true;
                position = 0;
                card->lineNumber = (*lineCounter)++;
                card->fileLineNumber = ++position;
                continue;
            }
            inp_free_cards(card, 0);
        }
        library->deck = nullptr;
    }
    libraryTable.clear();
}
