#pragma once
// Where a benchmark finds the module file and the sample shift unless its
// command line names them; the build defines both.
#ifndef ORBVIDT_BENCH_MODULE
#define ORBVIDT_BENCH_MODULE "orbvidt_srv.so"
#endif
#ifndef ORBVIDT_BENCH_SHIFT
#define ORBVIDT_BENCH_SHIFT "examples/shift"
#endif
