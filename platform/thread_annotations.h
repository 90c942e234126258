/*
 * Names the attributes of Clang's thread-safety analysis; they affect what the compiler reports,
 * not the code that runs.
 */
#pragma once
// Lock rules the compiler checks: Clang's thread-safety analysis
// (-Wthread-safety) reads these; other compilers ignore them.
#if defined(__clang__)
#define ORB_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ORB_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) ORB_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY ORB_THREAD_ANNOTATION(scoped_lockable)
// Guards the field itself, while PT_GUARDED_BY guards what a pointer field points to.
#define GUARDED_BY(x) ORB_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) ORB_THREAD_ANNOTATION(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) ORB_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
// The caller holds the lock before and after the call; ACQUIRE and RELEASE mark functions that
// change that.
#define REQUIRES(...) ORB_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) ORB_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ORB_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// The first argument is the return value that means the lock was taken.
#define TRY_ACQUIRE(...) ORB_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) ORB_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS ORB_THREAD_ANNOTATION(no_thread_safety_analysis)
