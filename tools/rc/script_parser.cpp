// Parsing of the script's statements. A resource statement is
//
//     id TYPE [options] body
//
// where id is a name (a bare name that is no constant, or a quoted one), a
// number, or a name with its own number (name = number); STRINGTABLE takes
// no id. The entry options FLAGS and PAD set the two words of the entry
// that the loader does not interpret.
#include "tools/rc/script_parser.h"

#include "res/block_format.h"
#include "tools/rc/resource_bodies.h"
#include "tools/rc/token_stream.h"

namespace tavix::rc {
namespace {

constexpr const char* kTypeKeywords[] = {"MENU", "DIALOG",   "ACCELERATORS",
                                         "ICON", "RESOURCE", "STRINGTABLE"};

bool IsTypeKeyword(const TokenStream& in) {
    for (const char* k : kTypeKeywords) {
        if (in.atKeyword(k)) return true;
    }
    return false;
}

void ParseDirective(TokenStream& in) {
    in.expect(TokenKind::kDirective, "\"#\"");
    if (!in.acceptKeyword("DEFINE")) in.expected("\"define\" after \"#\"");
    if (!in.at(TokenKind::kName)) in.expected("the name to define");
    const Token& name = in.next();
    int64_t value = in.expression();
    if (!in.at(TokenKind::kEndDirective)) in.expected("the end of the line");
    in.next();
    in.define(name, value);
}

void ParseEntryOptions(TokenStream& in, ParsedResource& resource) {
    while (true) {
        if (in.acceptKeyword("FLAGS")) {
            resource.flags = in.word("flags");
        } else if (in.acceptKeyword("PAD")) {
            resource.pad = in.byte("pad byte");
        } else {
            return;
        }
    }
}

void ParseId(TokenStream& in, ParsedResource& resource) {
    const bool bareName = in.at(TokenKind::kName) && !in.isConstant(in.peek().text) &&
                          !IsTypeKeyword(in) && !in.atKeyword("BEGIN") && !in.atKeyword("END");
    if (bareName || in.at(TokenKind::kString)) {
        const Token& name = in.next();
        if (name.text.empty()) in.fail(name, "a resource name cannot be empty");
        if (name.text.find('\0') != std::string::npos) {
            in.fail(name, "a resource name cannot hold a NUL");
        }
        resource.named = true;
        resource.name = name.text;
        if (in.accept(TokenKind::kEquals)) {
            resource.hasNumber = true;
            resource.number = in.signedWord("resource number");
        }
        return;
    }
    if (IsTypeKeyword(in)) in.expected("a resource name or number before the type");
    if (!in.at(TokenKind::kNumber) && !in.at(TokenKind::kName) && !in.at(TokenKind::kMinus) &&
        !in.at(TokenKind::kOpenParen) && !in.at(TokenKind::kTilde)) {
        in.expected("a resource name or number, STRINGTABLE or a directive");
    }
    resource.hasNumber = true;
    resource.number = in.signedWord("resource number");
}

// The name table's size is a 16-bit word: the first name that makes the
// records pass it ends the compilation there.
void CountName(ParsedScript& script, const ParsedResource& resource) {
    if (!script.nameKeys.insert(NameKey(resource.name)).second) return;
    script.nameTableBytes += res::kNameRecordHeaderSize + resource.name.size() + 1;
    if (script.nameTableBytes > 0xFFFF) {
        throw ScriptError(resource.pos, "the names take more than 65535 bytes");
    }
}

void ParseResource(TokenStream& in, ParsedScript& script) {
    ParsedResource resource;
    resource.pos = in.peek().pos;
    if (in.acceptKeyword("STRINGTABLE")) {
        resource.type = res::kTypeStringDir;
        resource.isStringTable = true;
        resource.hasNumber = true;
        ParseEntryOptions(in, resource);
        ParseStringTableBody(in, script.strings);
        // All string tables form the one string directory, where the first
        // of them stands; options given on later ones must agree.
        if (script.stringTable) {
            const ParsedResource& first = script.resources[*script.stringTable];
            if ((resource.flags && resource.flags != first.flags) ||
                (resource.pad && resource.pad != first.pad)) {
                throw ScriptError(resource.pos, "FLAGS or PAD differ from the first STRINGTABLE");
            }
            return;
        }
        script.stringTable = script.resources.size();
        script.resources.push_back(std::move(resource));
        return;
    }
    ParseId(in, resource);
    if (resource.named) CountName(script, resource);
    if (in.acceptKeyword("MENU")) {
        resource.type = res::kTypeMenu;
        ParseEntryOptions(in, resource);
        resource.data = ParseMenuBody(in);
    } else if (in.acceptKeyword("DIALOG")) {
        resource.type = res::kTypeDialog;
        int16_t x = in.signedWord("x");
        in.expect(TokenKind::kComma, "\",\" and y");
        int16_t y = in.signedWord("y");
        in.expect(TokenKind::kComma, "\",\" and the width");
        int16_t width = in.signedWord("width");
        in.expect(TokenKind::kComma, "\",\" and the height");
        int16_t height = in.signedWord("height");
        ParseEntryOptions(in, resource);
        resource.data = ParseDialogBody(in, x, y, width, height);
    } else if (in.acceptKeyword("ACCELERATORS")) {
        resource.type = res::kTypeAccelerator;
        ParseEntryOptions(in, resource);
        resource.data = ParseAcceleratorsBody(in);
    } else if (in.acceptKeyword("ICON")) {
        resource.type = res::kTypeIcon;
        ParseEntryOptions(in, resource);
        // The icon's own number is patched in when numbers are assigned.
        resource.data = ParseIconBody(in, resource.number);
    } else if (in.acceptKeyword("RESOURCE")) {
        resource.type = in.word("resource type");
        ParseEntryOptions(in, resource);
        resource.data = ParseRawBody(in);
    } else {
        in.expected("a resource type (MENU, DIALOG, ACCELERATORS, ICON or RESOURCE)");
    }
    script.resources.push_back(std::move(resource));
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
    TokenStream in(Tokenize(text));
    ParsedScript script;
    while (!in.at(TokenKind::kEnd)) {
        if (in.at(TokenKind::kDirective)) {
            ParseDirective(in);
        } else {
            ParseResource(in, script);
        }
    }
    return script;
}

}  // namespace tavix::rc
