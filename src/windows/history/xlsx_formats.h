// The cell formats of an .xlsx workbook: each combination of bold text,
// border, wrapping and top alignment that a sheet uses is made once.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <xlsxwriter.h>

namespace xlsx {

constexpr uint8_t NoBorder = LXW_BORDER_NONE;

// How a cell is drawn; each combination is one format of the workbook.
struct Style {
    bool bold = false;
    uint8_t border = NoBorder;
    bool wrapped = false;
    // In a row made taller for wrapped text: every cell of it starts at the
    // top, as the row is made tall enough for the widest letters.
    bool top = false;

    auto operator<=>(const Style&) const = default;
};

// Formats belong to the workbook; each combination is made once.
class Formats {
public:
    explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {}

    // The workbook's format for the style; none for the plain style.
    lxw_format* get(const Style& style);

private:
    lxw_workbook* workbook_;
    std::map<Style, lxw_format*> made_;
};

} // namespace xlsx
