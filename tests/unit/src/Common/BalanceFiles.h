#pragma once
#include <string>

namespace TestSupport
{
/// The smallest "Balance.xml" that loads: one act of one stage, one medal-time record, empty match
/// lists, one long-match length, no combos, and one upgrade step for every colour and level.
std::string minimalBalance();
/// A balance of _acts acts, each of _stages stages needing _needStars, for the progression rules. Act n
/// has minDifficulty n and rangeDifficulty 2.
std::string progressionBalance(unsigned _acts, unsigned _stages, unsigned _needStars);
/// Replaces the first _from in _text by _to; fails the test when _from is not there.
std::string replaced(std::string _text, const std::string& _from, const std::string& _to);
} // namespace TestSupport
