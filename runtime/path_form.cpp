/*
 * Converts between the two separator forms by replacing units in a copy of the path.
 */
#include "runtime/path_form.h"

#include <algorithm>

std::u16string withSlashes(std::u16string path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return path;
}

std::u16string withBackslashes(std::u16string path) {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}
