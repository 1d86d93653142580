// Quicksort of a key block that carries companion blocks along.
#pragma once

#include <span>
#include <vector>

// Sorts key into ascending order with the partition of qs(L, R) (the middle
// element as pivot, exchanges from both ends), applying every exchange to each
// companion at the same two places. Equal keys may change order. A companion
// shorter than key is treated as its element accesses are: reading beyond its
// end gives 0 and writing there is skipped; the sort completes and the result
// is false. Companions may share storage with the key or with each other.
// The run is polled before every partition; after a stop request the sort
// ends there, every exchange made so far applied to the key and the
// companions alike.
bool qs(std::span<double> key, const std::vector<std::span<double>>& companions);
