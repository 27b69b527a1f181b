// Telling the user about data file containers ("EENC", "EENZ").
#pragma once

#include <string>

#include "sexpr/data_file.h"

// Whether `bytes` begin like a container: "EENC" or "EENZ" and a whole
// header. The updater takes a damaged one as plain text, which never is
// what its author meant.
bool looksLikeContainer(const ByteArray& bytes);

// Why the container `bytes` does not decode: what its header claims and
// what the file holds.
std::u16string containerDamage(const ByteArray& bytes);

// "scrambled" or "compressed" for a container's kind letter.
std::u16string containerKindName(const ByteArray& bytes);

// The content of the data file `path` with any container removed, as the
// updater's reader gets it, except that a damaged container is an error
// here. False with `error` (and `damaged` set when given and that is why).
bool readDataBytes(const std::u16string& path, ByteArray& data, std::u16string& error,
                   bool* damaged = nullptr);
