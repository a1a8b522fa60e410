/*
 * Hands out workbook formats per Style, making each on first request and reusing it after that;
 * the plain Style gets none, which leaves the library's default.
 */
#include "windows/history/xlsx_formats.h"

#include <new>

namespace xlsx {

lxw_format* Formats::get(const Style& style)
{
    if (style == Style())
        return nullptr;
    lxw_format*& format = made_[style];
    if (!format) {
        format = workbook_add_format(workbook_);
        // A null from the library is treated as lack of memory.
        if (!format)
            throw std::bad_alloc();
        if (style.bold)
            format_set_bold(format);
        if (style.border != NoBorder)
            format_set_border(format, style.border);
        if (style.wrapped)
            format_set_text_wrap(format);
        if (style.top)
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    }
    return format;
}

} // namespace xlsx
