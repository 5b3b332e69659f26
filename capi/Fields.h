// The tables of the C interface and their fields: for each, where its value
// lies in a TJGdata, found by the C++ name of the field. One description of
// every table serves every reader and writer of the interface (the getters,
// the setters, the columns), so that no field is handled twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/RazOdira.h"

namespace capi {

struct TField {
    std::string name;          // the C++ name: "x1", "att.Lay", "txt.st", "CurLGrp"
    std::int32_t type;         // a razodira_type
    bool writable;             // may be set
    std::ptrdiff_t stride;     // bytes from one row's value to the next (0: a table of one row)
    // The storage of row `row`'s value, nullptr past the storage; nullptr
    // itself for a value that is computed when read.
    void* (*at)(TJGdata& jg, std::size_t row);
    // A value computed when read (read-only).
    std::int32_t (*readInt)(const TJGdata& jg, std::size_t row);
    std::u16string (*readText)(const TJGdata& jg, std::size_t row);
};

struct TTable {
    std::size_t (*rows)(const TJGdata& jg);
    std::vector<TField> fields;
};

// Table number `table` (a razodira_table), nullptr for no table.
const TTable* TableOf(std::int32_t table);
// Field number `field` of a table, nullptr for no field.
const TField* FieldOf(std::int32_t table, std::int32_t field);

}  // namespace capi
