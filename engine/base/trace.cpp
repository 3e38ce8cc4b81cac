/*
 * Writes game events as JSON lines, either to a file or to a string in memory. Each event method
 * returns at once when the trace is not enabled; otherwise begin() starts the shared line_, a
 * Field appends the event's own members, and end() closes the line and stores it. The first file
 * error is kept in error_ and stops further writing until the trace is opened again. The frame and
 * scene in each line are the ones last set through setFrame().
 */
#include "engine/base/trace.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

void appendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and fall under the
        // 0x20 test below; as unsigned it is copied unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// Shortest round-trip text for a float, the same on every run.
void appendNumber(std::string& out, double v) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Tries more digits until the text reads back as the same double, which 17 always achieve.
    // 1234567 fails at 6 digits (1.23457e+06) and passes at 7.
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    out += buf;
}

// Appends members to a line begun elsewhere. Each one starts with a comma, which is right because
// begin() has already written "ev". Values given as text are escaped, but keys are not, so they
// must be plain literals.
struct Field {
    std::string& line;
    Field& str(const char* key, std::string_view v) {
        line += ",\"";
        line += key;
        line += "\":";
        appendEscaped(line, v);
        return *this;
    }
    Field& num(const char* key, double v) {
        line += ",\"";
        line += key;
        line += "\":";
        appendNumber(line, v);
        return *this;
    }
    Field& integer(const char* key, long long v) {
        line += ",\"";
        line += key;
        line += "\":";
        line += std::to_string(v);
        return *this;
    }
    Field& boolean(const char* key, bool v) {
        line += ",\"";
        line += key;
        line += "\":";
        line += v ? "true" : "false";
        return *this;
    }
};

}  // namespace

Trace::~Trace() {
    close();
}

bool Trace::open(const std::string& path) {
    // Finishes the earlier file first, while path_ still names it for an error message. Its error
    // is cleared below, so call close() beforehand to learn of it.
    close();
    inMemory_ = false;
    path_ = path;
    error_.clear();
    out_ = std::fopen(path.c_str(), "wb");
    if (!out_) error_ = path + ": " + std::strerror(errno);
    return out_ != nullptr;
}

void Trace::openMemory() {
    close();
    inMemory_ = true;
    memory_.clear();
    error_.clear();
}

void Trace::fail() {
    // Only the first failure is recorded, since later ones tend to follow from it. EIO stands in
    // when the library left errno at 0.
    if (error_.empty()) error_ = path_ + ": " + std::strerror(errno != 0 ? errno : EIO);
}

bool Trace::flush() {
    if (out_ && error_.empty()) {
        // Cleared so that a value left by some earlier call is not reported as the reason.
        errno = 0;
        if (std::fflush(out_) != 0) fail();
    }
    return error_.empty();
}

bool Trace::close() {
    // With no file open this still reports an earlier failure, so a second close() gives the same
    // answer as the first.
    if (!out_) return error_.empty();
    flush();
    errno = 0;
    // Reached even after a failed flush, so the handle is released either way.
    if (std::fclose(out_) != 0) fail();
    out_ = nullptr;
    return error_.empty();
}

std::vector<std::string> Trace::takeLines() {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Each stored line ends in a newline written by end(), so nothing is left over when the search
    // stops.
    for (std::size_t nl; (nl = memory_.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.emplace_back(memory_, at, nl - at);
    memory_.clear();
    return lines;
}

std::string& Trace::begin(std::string_view ev) {
    line_.clear();
    line_ += "{\"f\":";
    line_ += std::to_string(frame_);
    line_ += ",\"scene\":";
    appendEscaped(line_, scene_);
    line_ += ",\"ev\":";
    appendEscaped(line_, ev);
    // The reference is to the one shared line_, so an event must be ended before the next begins.
    return line_;
}

void Trace::end() {
    line_ += "}\n";
    if (inMemory_)
        memory_ += line_;
    else if (error_.empty()) {
        errno = 0;
        // out_ is not tested here: the enabled() check in each event method has already ruled out
        // a null file.
        if (std::fwrite(line_.data(), 1, line_.size(), out_) != line_.size()) fail();
    }
}

void Trace::scene(std::string_view name) {
    if (!enabled()) return;
    // The Field is a temporary that refers to line_, so its text is already in place when end()
    // runs.
    Field{begin("scene")}.str("name", name);
    end();
}

void Trace::spawn(ObjectId id, std::string_view name, std::string_view templ, float x, float y) {
    if (!enabled()) return;
    Field{begin("spawn")}.integer("id", id).str("name", name).str("template", templ).num("x", x).num("y", y);
    end();
}

void Trace::destroy(ObjectId id, std::string_view name) {
    if (!enabled()) return;
    Field{begin("destroy")}.integer("id", id).str("name", name);
    end();
}

void Trace::message(std::string_view from, std::string_view to, std::string_view method) {
    if (!enabled()) return;
    Field{begin("message")}.str("from", from).str("to", to).str("name", method);
    end();
}

void Trace::invoke(std::string_view obj, std::string_view method, double delay) {
    if (!enabled()) return;
    Field{begin("invoke")}.str("obj", obj).str("name", method).num("delay", delay);
    end();
}

void Trace::call(std::string_view obj, std::string_view method) {
    if (!enabled()) return;
    Field{begin("call")}.str("obj", obj).str("name", method);
    end();
}

void Trace::sound(std::string_view obj, std::string_view clip, bool oneShot) {
    if (!enabled()) return;
    Field{begin("sound")}.str("obj", obj).str("clip", clip).str("mode", oneShot ? "oneshot" : "play");
    end();
}

void Trace::anim(std::string_view obj, std::string_view state) {
    if (!enabled()) return;
    Field{begin("anim")}.str("obj", obj).str("state", state);
    end();
}

void Trace::text(std::string_view obj, std::string_view text) {
    if (!enabled()) return;
    Field{begin("text")}.str("obj", obj).str("text", text);
    end();
}

void Trace::sprite(std::string_view obj, bool visible, std::string_view picture, Color tint) {
    if (!enabled()) return;
    // The line is kept by reference because Field has no call for arrays; the tint is appended by
    // hand as [r,g,b,a].
    auto& line = begin("sprite");
    Field{line}.str("obj", obj).boolean("visible", visible).str("picture", picture);
    line += ",\"tint\":[";
    appendNumber(line, tint.r);
    line += ',';
    appendNumber(line, tint.g);
    line += ',';
    appendNumber(line, tint.b);
    line += ',';
    appendNumber(line, tint.a);
    line += ']';
    end();
}

void Trace::store(std::string_view key, std::int32_t value) {
    if (!enabled()) return;
    Field{begin("store")}.str("key", key).integer("value", value);
    end();
}

void Trace::contact(std::string_view a, std::string_view b, std::string_view kind) {
    if (!enabled()) return;
    Field{begin("contact")}.str("a", a).str("b", b).str("kind", kind);
    end();
}

}  // namespace vk
