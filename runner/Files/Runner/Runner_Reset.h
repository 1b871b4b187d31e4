// Every area's reset, listed once. The start sequence is the only place that knows every area, so
// the list lives here; the end of a run and the tests walk the same list.
#pragma once

// Every area back to its process-start state: what it holds is freed, its globals take their
// first values, hooks and handed-over seams are taken back. Tests call it before and after each
// test; it is safe on a clean process and after a run that ended half-way.
void Runtime_ResetAll();

// The end of one run (Runner_Shutdown): the same list without the rows a chained game's restart
// keeps (the command line, the chained request, the host backends and clocks a harness handed
// over, the compiled game's record).
void Runtime_ResetRun();
