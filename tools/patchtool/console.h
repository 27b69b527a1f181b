// Where patchtool's output goes. Results (listings, JSON, a file's bytes)
// and messages for the user are kept apart, so that results can be piped.
#pragma once

#include <string>
#include <string_view>

class Console {
public:
    virtual ~Console() = default;

    // One line of results; the line feed is added.
    virtual void line(std::u16string_view text) = 0;
    // Results as bytes, unchanged (a file's content).
    virtual void bytes(std::string_view data) = 0;
    // One message for the user (errors, notes); the line feed is added.
    virtual void message(std::u16string_view text) = 0;
    // Replaces the one-line status shown while work goes on (progress);
    // an empty text clears it. Shown only where showsStatus().
    virtual void status(std::u16string_view text) = 0;
    virtual bool showsStatus() const = 0;
    // False once writing results failed (a closed pipe, a full disk).
    virtual bool resultsWritten() = 0;
};
