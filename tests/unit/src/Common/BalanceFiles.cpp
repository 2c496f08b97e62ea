/*
 * Builds balance files as text for the tests. progressionBalance joins the head, the acts and the
 * upgrades into one document, and minimalBalance is the case of one act with one stage. Tests
 * change the result with replaced, which looks for exact text, so altering the spelling or the
 * attribute order here breaks the tests that search for it.
 */
#include "tests/unit/src/Common/BalanceFiles.h"

#include <gtest/gtest.h>

namespace TestSupport
{
namespace
{
std::string act(unsigned _index, unsigned _stages, unsigned _needStars)
{
    const std::string name = "Act" + std::to_string(_index);
    std::string text = "<" + name + " minDifficulty=\"" + std::to_string(_index) + "\" rangeDifficulty=\"2\">";
    text += "<Stages count=\"" + std::to_string(_stages) + "\">";
    // Stages are numbered from 0, so their names run up to one below the count written above.
    for (unsigned stage = 0; stage < _stages; ++stage)
        text += "<Stage" + std::to_string(stage) + " needStars=\"" + std::to_string(_needStars) + "\"/>";
    text += "</Stages>"
            "<LevelStars/><LevelScores/>"
            "<Time><T0 difficulty=\"0\"/></Time>"
            "<ItemScores><Crystal>5</Crystal><ForceCrystalWeight>0.5</ForceCrystalWeight>"
            "<FreeMultiplier>1</FreeMultiplier><BlockedMultiplier>2</BlockedMultiplier>"
            "<Match><Level0/><Level1/><Level2/></Match>"
            "<Blockers><Free>1</Free><Locked>2</Locked><Binded1>3</Binded1><Binded2>4</Binded2><Blocked>5</Blocked></Blockers>"
            "<LongMatch min=\"4\" max=\"4\"><Length4>2</Length4></LongMatch>"
            "<ComboMatch/></ItemScores>"
            "<MatchLength/>";
    return text + "</" + name + ">";
}

// Six colours of three levels, where each level holds Upgrade0 alone and so has a highest upgrade
// index of 0.
std::string upgrades()
{
    std::string text = "<Upgrades>";
    for (int colour = 0; colour < 6; ++colour)
    {
        text += "<Color" + std::to_string(colour) + ">";
        for (int level = 0; level < 3; ++level)
            text += "<Level" + std::to_string(level) + "><Upgrade0/></Level" + std::to_string(level) + ">";
        text += "</Color" + std::to_string(colour) + ">";
    }
    return text + "</Upgrades>";
}
} // namespace

std::string progressionBalance(unsigned _acts, unsigned _stages, unsigned _needStars)
{
    std::string text = "<Balance><TimePack/><DefaultItem/><Hearts/><Acts count=\"" + std::to_string(_acts) + "\">";
    for (unsigned index = 0; index < _acts; ++index)
        text += act(index, _stages, _needStars);
    return text + "</Acts>" + upgrades() + "</Balance>";
}

std::string minimalBalance()
{
    return progressionBalance(1, 1, 100);
}

std::string replaced(std::string _text, const std::string& _from, const std::string& _to)
{
    // Just the first match is changed; in a file of several acts that is the one in act 0.
    const std::size_t at = _text.find(_from);
    // A text that is not found fails the test but still returns the input unchanged, since the
    // function has to return a value.
    EXPECT_NE(at, std::string::npos) << _from;
    if (at != std::string::npos)
        _text.replace(at, _from.size(), _to);
    return _text;
}
} // namespace TestSupport
