// Random numbers for the random waveforms of the sources, the random
// functions of numeric parameters and of vector expressions, and the
// transient noise.
//
// - A uniform generator: three Tausworthe steps and one linear congruential
//   step on four 32-bit words, with two independent states (rnd_uniform
//   reads the first, rnd_uniform_u32 the second).
// - A seedable generator of 15-bit values (rnd_srand / rnd_rand) that fills
//   both states (rnd_seed_state); it is our own linear congruential
//   generator, so a seed gives the same sequence on every platform.
// - Reseeding from the control-language variable "rndseed"
//   (rnd_apply_seed_var), which callers run before each uniform draw they
//   want to be repeatable.
// - A polar-method normal generator that caches its second value, a Poisson
//   generator by sequential search, and a pooled normal generator (a pool of
//   4096 values renewed by orthogonal 4-point transforms, with a random
//   scale) that feeds the transient noise.
//
// All of it is process-wide state used from the main thread only.
#pragma once

#include <cstdint>

// The seedable generator: rnd_srand sets the sequence, rnd_rand gives the
// next value from 0 to 32767.
void rnd_srand(unsigned seed);
int rnd_rand();

// Refills both uniform states from eight rnd_rand values: every word becomes
// 129 + (int)(r / 32767 * 32638), so it lies from 129 to 32767.
void rnd_seed_state();

// When "rndseed" exists, is above 0 and differs from the last value applied:
// seeds with it, refills the states, remembers it and prints
// "Seed value for random number generator is set to %d\n".
void rnd_apply_seed_var();

// The last "rndseed" value applied (0 before any).
int rnd_last_seed();

// A uniform double in [0, 1) from the first state.
double rnd_uniform();

// A 32-bit value from the second state.
uint32_t rnd_uniform_u32();

// A standard normal value (polar method); every second call returns the
// value cached by the call before, without drawing.
double rnd_gauss_polar();

// Two standard normal values, the polar draw accepted only for a squared
// radius from 0.25 to 1, so neither value has a pair radius above
// sqrt(2 ln 4). Nothing is cached.
void rnd_gauss_pair(double* first, double* second);

// A Poisson-distributed count of mean lambda, from 0 to 1000 (0 for
// lambda <= 0).
int rnd_poisson(double lambda);

// Makes the normal pool: seeds from the process id, fills the pool with
// rnd_gauss_pair values and normalises their sum of squares to 4096. The
// start-up code calls it once; a second call makes a new pool in the same
// arrays.
void rnd_gauss_pool_init();

// The next pooled normal value (unit variance on average). Values are served
// from the top of the pool downwards; reaching entry 0 renews the pool.
double rnd_gauss_pool_next();

// Read access for tests and diagnostics: the 4096 values of the pool (null
// before rnd_gauss_pool_init) and the scale applied to them.
const double* rnd_gauss_pool_data();
double rnd_gauss_pool_scale();

// Back to the start-up state: the fixed initial words of both states, last
// seed 0, an empty polar cache and the seedable generator at seed 1. The
// pool arrays, once made, are kept.
void rnd_reset_state();
