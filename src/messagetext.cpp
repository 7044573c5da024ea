/*
 * Looks message texts up in the language library and fills their "%#" placeholders; the
 * two-argument MessageText just chains the other two functions.
 */
#include "messagetext.h"

#include "globals.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"

IString MessageText(unsigned long id) {
    if (!languageResources) {
        IAccessError error(IString("No language library loaded for text ") + IString(id));
        error.addLocation({"messagetext", "MessageText(unsigned long)", __LINE__});
        throw error;
    }
    return languageResources->loadString(id);
}

IString FillPlaceholders(const IString& text, std::initializer_list<IString> values) {
    IString result = text;
    std::size_t from = 1;
    for (const IString& value : values) {
        // Positions are 1-based and 0 means not found, as from = 1 and the check below show.
        std::size_t at = result.indexOf("%#", from);
        if (!at)
            break;
        // For "a %# b" and {"X"}: at is 3, removing two characters gives "a  b", and inserting
        // after character 2 gives "a X b".
        result.remove(at, 2).insert(value, at - 1);
        // The search goes on past the inserted value, so its own "%#" is never replaced.
        from = at + value.length();
    }
    return result;
}

IString MessageText(unsigned long id, std::initializer_list<IString> values) {
    return FillPlaceholders(MessageText(id), values);
}
