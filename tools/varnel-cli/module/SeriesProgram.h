#pragma once

#include "CliArguments.h"

#include <QString>

// "program TEMPLATE.orv --series SERIES.csv": every row of the CSV checked
// first, then one module per row, each waited for on standard input, with
// the result of each appended to the log of --log. Returns 0 when every row
// was programmed (and checked, with --verify), 1 when a row failed or was
// left out; throws CliError for a bad command line, template or CSV.
int RunSeries(const CliArguments& args, const QString& templatePath);
