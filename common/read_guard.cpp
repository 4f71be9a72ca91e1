/*
 * Builds the out-of-memory refusal message for guardedRead, using the translated phrase when there
 * is one and built-in English otherwise.
 */
#include "common/read_guard.h"

namespace hw {

std::string notEnoughMemoryToRead(const std::filesystem::path& file, const TTranslate& translate)
{
    std::string phrase = translate ? translate("NotEnoughMemoryToRead") : std::string();
    // A translator that has no text for the key and returns an empty phrase also falls back to
    // English.
    if (phrase.empty())
        phrase = builtInEnglish("NotEnoughMemoryToRead");
    return fillInPhrase(phrase, {file.string()});
}

}  // namespace hw
