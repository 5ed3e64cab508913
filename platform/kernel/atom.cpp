// Atoms: the task's local table and the global table, alike. A string atom
// is an index from 0xC000 with its name and a count of additions; an integer
// atom ("#n" or MAKEINTATOM(n), n below 0xC000) is n and is never stored.
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/kernel/codepage.h"
#include "win16/kernel.h"

namespace {

struct Entry {
    std::string name; // empty when the slot is free
    unsigned count = 0;
};

struct AtomTable {
    std::vector<Entry> entries; // entries[i] is atom MAXINTATOM + i
};

AtomTable& local_table() {
    static AtomTable table;
    return table;
}

AtomTable& global_table() {
    static AtomTable table;
    return table;
}

// The integer atom a name stands for: MAKEINTATOM(n) or "#n" with n in 1..0xBFFF;
// -1 when the name is a string, 0 when it is not a valid atom.
long integer_atom(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        auto n = static_cast<long>(reinterpret_cast<std::uintptr_t>(name));
        return n > 0 && n < MAXINTATOM ? n : 0;
    }
    if (name[0] != '#') {
        return -1;
    }
    char* end = nullptr;
    long n = std::strtol(name + 1, &end, 10);
    if (end == name + 1 || *end) {
        return -1;
    }
    return n > 0 && n < MAXINTATOM ? n : 0;
}

ATOM find(AtomTable& table, LPCSTR name) {
    if (!name) {
        return 0;
    }
    long n = integer_atom(name);
    if (n >= 0) {
        return static_cast<ATOM>(n);
    }
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        if (table.entries[i].count && corvane::kernel::same_letters(table.entries[i].name, name)) {
            return static_cast<ATOM>(MAXINTATOM + i);
        }
    }
    return 0;
}

ATOM add(AtomTable& table, LPCSTR name) {
    if (!name) {
        return 0;
    }
    long n = integer_atom(name);
    if (n >= 0) {
        return static_cast<ATOM>(n);
    }
    if (!*name || std::string_view(name).size() > 255) {
        return 0;
    }
    if (ATOM atom = find(table, name)) {
        ++table.entries[atom - MAXINTATOM].count;
        return atom;
    }
    std::size_t slot = 0;
    while (slot < table.entries.size() && table.entries[slot].count) {
        ++slot;
    }
    if (slot == table.entries.size()) {
        if (MAXINTATOM + slot > 0xFFFF) {
            return 0;
        }
        table.entries.emplace_back();
    }
    table.entries[slot] = Entry{name, 1};
    return static_cast<ATOM>(MAXINTATOM + slot);
}

Entry* entry(AtomTable& table, ATOM atom) {
    if (atom < MAXINTATOM || static_cast<std::size_t>(atom - MAXINTATOM) >= table.entries.size()) {
        return nullptr;
    }
    Entry& e = table.entries[atom - MAXINTATOM];
    return e.count ? &e : nullptr;
}

ATOM remove(AtomTable& table, ATOM atom) {
    if (atom > 0 && atom < MAXINTATOM) {
        return 0;
    }
    Entry* e = entry(table, atom);
    if (!e) {
        return atom;
    }
    if (--e->count == 0) {
        e->name.clear();
    }
    return 0;
}

UINT name_of(AtomTable& table, ATOM atom, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    std::string name;
    if (atom > 0 && atom < MAXINTATOM) {
        name = "#" + std::to_string(atom);
    } else if (Entry* e = entry(table, atom)) {
        name = e->name;
    } else {
        buffer[0] = '\0';
        return 0;
    }
    lstrcpyn(buffer, name.c_str(), size);
    return static_cast<UINT>(lstrlen(buffer));
}

} // namespace

BOOL InitAtomTable(int) {
    return TRUE;
}

ATOM AddAtom(LPCSTR name) {
    return add(local_table(), name);
}

ATOM FindAtom(LPCSTR name) {
    return find(local_table(), name);
}

ATOM DeleteAtom(ATOM atom) {
    return remove(local_table(), atom);
}

UINT GetAtomName(ATOM atom, LPSTR buffer, int size) {
    return name_of(local_table(), atom, buffer, size);
}

ATOM GlobalAddAtom(LPCSTR name) {
    return add(global_table(), name);
}

ATOM GlobalFindAtom(LPCSTR name) {
    return find(global_table(), name);
}

ATOM GlobalDeleteAtom(ATOM atom) {
    return remove(global_table(), atom);
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
    return name_of(global_table(), atom, buffer, size);
}
