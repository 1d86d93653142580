// Entry points of the graph statements.
#pragma once

void graphxy();
void graph3d();
