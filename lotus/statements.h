// Entry points of the worksheet statements.
#pragma once

void readlotus();
void writelotus();
void readcsv();
void writecsv();
