/* Controls of the test error library libfaults32.so, which tests load in
 * place of the real one. It records what the module passes and answers as it
 * is told. Every function is safe to call from several threads; pointers it
 * returns stay valid until the next call of faults32_reset or of the entry
 * that records. */
#ifndef FAULTS32_CONTROL_H
#define FAULTS32_CONTROL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Back to the defaults, and forgets what was recorded: version 20, every code
 * processed in full, no raise, no failure, no long message, an empty error
 * text. */
void faults32_reset(void);

/* Answers of the library. */
void faults32_set_version(int32_t version);
void faults32_set_need_process(int32_t need);
void faults32_set_raise(int32_t raise);
/* Non-zero: ProcessFormatErrorRec records the record and then fails as a
 * library built in the host's language fails (platform/host_code.h: a Delphi
 * exception 0EEDFADE on Windows, a C++ exception "error library failed"
 * elsewhere) instead of returning. */
void faults32_set_fail(int32_t fail);
/* From now on ProcessFormatErrorRec writes units[0..count) (at most 4096)
 * into LongLastErrorMessage and `length` into LongLastErrorMessageLen;
 * count -1 stops that. */
void faults32_set_long_message(const uint16_t* units, int32_t count, int32_t length);
/* The text at offset 0 of the library error record, cut to 255 bytes. */
void faults32_set_error_text(const char* text);
/* The library error record (512 bytes) that GetErrorInfoPtr hands out. */
uint8_t* faults32_error_record(void);
/* Non-zero: GetErrorInfoPtr answers null. */
void faults32_set_error_record_missing(int32_t missing);

/* What the module passed to ProcessFormatErrorRec: a copy of each record as
 * it arrived (faults32_record_size bytes), and the other arguments of the
 * last call. */
int32_t faults32_record_count(void);
int32_t faults32_record_size(void);
const uint8_t* faults32_record(int32_t index);
void faults32_last_arguments(int32_t* raiseGiven, const void** libRecord, const void** args,
                             int32_t* argsHigh);

/* Codes asked about through NeedProcessForCode, in order. */
int32_t faults32_need_count(void);
int32_t faults32_need_code(int32_t index);

/* Calls of CutErrorFileIfNeed. */
int32_t faults32_cut_count(void);

/* Texts written with OutStringToLog, in order. */
int32_t faults32_log_count(void);
const char* faults32_log_text(int32_t index);
int32_t faults32_log_level(int32_t index);

#ifdef __cplusplus
}
#endif

#endif
