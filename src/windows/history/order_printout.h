// The printout of the order being composed laid out in a spreadsheet: the
// heading, one row per order line, the total and the note, with fixed column
// widths, bold rows and borders.
#pragma once

#include "model/printout_content.h"

class Spreadsheet;

// Lays the printout out in the spreadsheet and shows it.
void printOrder(Spreadsheet& sheet, const OrderPrintout& printout);
