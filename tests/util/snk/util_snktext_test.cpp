/*
 * Drives the text form of a chunk tree through the public read and write calls and compares what
 * comes out with exact bytes, values, error codes and places. Most tests go the same way: ReadText
 * fills a Got from a string in memory, then the tree is inspected or sent through WriteText and
 * compared with the canonical spelling. Error tests look at the recorder inside Got instead, where
 * a failed read must have left a single message. Nested and the generated tables supply inputs
 * that would be too long to write by hand.
 */
#include "util/snk/util_snktext.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

// Everything a read hands back. Ok and Format have no initial value, so look at them only after
// ReadText has run on the object. Use a fresh Got for each read, because the tests count the
// messages in Rec.
struct Got {
  bool Ok;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  int Format;
  vrk_CUtilMsgRecorder Rec;
};

// The path is only a label: the bytes come from Text, and the label returns as the prefix of each
// place, as in "/d/f.snk:1:3". The size is passed along, so a zero byte inside Text does not end
// the input.
void ReadText(Got &G, const std::string &Text) {
  G.Ok = vrk_CUtilSnkWork::ReadBuffer(&G.Rec, "/d/f.snk", Text.data(), Text.size(), G.Format, G.Root);
}

// A failed write marks the test as failed but does not stop it, and the comparison that follows
// then runs on whatever Out holds.
std::string WriteText(const vrk_CUtilSnkChunk *C) {
  std::string Out;
  EXPECT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatText, C, Out));
  return Out;
}

// Everything the text form can say, in its canonical form.
const char *const Canonical =
    "%snk 1\n"
    "name = \"Rock wall\"\n"
    "size = 3 4.5\n"
    "ints = 0 -1 9223372036854775807 -9223372036854775808\n"
    "reals = 1.0 -0.0 0.1 1e+20 5e-324 1.7976931348623157e+308 inf -inf nan\n"
    "text = \"quote \\\" backslash \\\\ tab \\t nl \\n cr \\r bell \\x07 del \\x7f bad \\xff ok "
    "\xc3\xa4\xe2\x82\xac\"\n"
    "\"odd name\" = \"\"\n"
    "\"\" = 1\n"
    "nothing =\n"
    "body {\n"
    "  mass = 10\n"
    "  inner {\n"
    "    deep = \"x\"\n"
    "  }\n"
    "}\n"
    "elem {\n"
    "  id = 1\n"
    "} {\n"
    "  id = 2\n"
    "} {}\n"
    "mixed = \"a\" {\n"
    "  k = 1\n"
    "} 2 {} \"b\"\n"
    "empty {}\n"
    "name_2.x-y = 1\n";

TEST(UtilSnkText, ACanonicalFileIsRewrittenByteIdentical) {
  Got G;
  ReadText(G, Canonical);
  // The streamed message is evaluated only when the assertion fails, so at(0) is not reached after
  // a good read, when there is no entry to take.
  ASSERT_TRUE(G.Ok) << vrk_UtilMsgFormat(3, G.Rec.GetEntries().at(0).Msg).Std();
  EXPECT_EQ(G.Format, vrk_UtilSnkFormatText);
  EXPECT_EQ(WriteText(G.Root.Get()), Canonical);
  const vrk_CUtilSnkField *Reals = G.Root->FindField("reals");
  ASSERT_NE(Reals, nullptr);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived the read.
  EXPECT_TRUE(std::signbit(Reals->GetRealAt(1)));
  EXPECT_EQ(Reals->GetRealAt(4), std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::isnan(Reals->GetRealAt(8)));
  EXPECT_EQ(G.Root->FindField("text")->GetStrViewAt(0).substr(0, 8), "quote \" ");
  // The magnitude of this value is one more than the largest positive 64-bit integer, so reading
  // the digits as a positive number first and negating afterwards would overflow.
  EXPECT_EQ(G.Root->FindField("ints")->GetIntAt(3), std::numeric_limits<std::int64_t>::min());
}

// Each row is read and written again, and the result must be the canonical form behind the header
// line. Numbers keep their kind but not their spelling: the integer 007 becomes 7 and the integer
// -0 becomes 0, while the real 1e5 becomes 1e+05 and 100.0e0 becomes 100.0.
TEST(UtilSnkText, OtherSpellingsReadAsTheirCanonicalForm) {
  struct Case {
    const char *In, *Out;
  } Cases[] = {
      {"", ""},
      {"a=1", "a = 1\n"},
      {"\xEF\xBB\xBF%snk 1 # header comment\r\n\ta =\t007 # c\r\n", "a = 7\n"},
      {"# only a comment", ""},
      {"b = {\n    x = -0\n  }   {  }\n", "b {\n  x = 0\n} {}\n"},
      {"s = \"\\x41\\x62\" \"\\xC3\\xA4\"\n", "s = \"Ab\" \"\xc3\xa4\"\n"},
      {"r = 1e5 1E-2 2.50 100.0e0 123456.0\n", "r = 1e+05 0.01 2.5 100.0 123456.0\n"},
      {"\"plain\" = 1\n", "plain = 1\n"},
      {"n = -nan\n", "n = nan\n"},
      {"c {\n}\n", "c {}\n"},
  };
  for (const Case &C : Cases) {
    Got G;
    ReadText(G, C.In);
    ASSERT_TRUE(G.Ok) << C.In;
    EXPECT_EQ(WriteText(G.Root.Get()), std::string("%snk 1\n") + C.Out) << C.In;
  }
}

// Lines and columns count from 1. The column depends on the kind of error: an open string or a
// number out of range is placed at its first character (column 5 in "a = 1e999"), a malformed
// number where reading broke off (column 7 in "a = 1."), and an open chunk at its "{", not at the
// end of the text.
TEST(UtilSnkText, ErrorsNameTheirPlaceAndReason) {
  struct Case {
    const char *In, *Ctx, *Code;
  } Cases[] = {
      {"a 1\n", "/d/f.snk:1:3", "expected_assign"},
      {"a = 1\n  = 2\n", "/d/f.snk:2:3", "bad_name"},
      {"a = \"open\nb = 1\n", "/d/f.snk:1:5", "open_string"},
      {"a = \"x\\q\"\n", "/d/f.snk:1:7", "bad_escape"},
      {"a = \"\\x4\"\n", "/d/f.snk:1:6", "bad_escape"},
      {"a = \"tab\there\"\n", "/d/f.snk:1:9", "control_char"},
      {"a = \"\xC3\x28\"\n", "/d/f.snk:1:6", "bad_utf8"},
      {"a = \"\xED\xA0\x80\"\n", "/d/f.snk:1:6", "bad_utf8"},
      {"a = 1 2x\n", "/d/f.snk:1:8", "bad_number"},
      {"a = 1.\n", "/d/f.snk:1:7", "bad_number"},
      {"a = 1e\n", "/d/f.snk:1:7", "bad_number"},
      {"a = -\n", "/d/f.snk:1:5", "bad_number"},
      {"a = 9223372036854775808\n", "/d/f.snk:1:5", "number_range"},
      {"a = -9223372036854775809\n", "/d/f.snk:1:5", "number_range"},
      {"a = 99999999999999999999999\n", "/d/f.snk:1:5", "number_range"},
      {"a = 1e999\n", "/d/f.snk:1:5", "number_range"},
      {"a = true\n", "/d/f.snk:1:5", "bad_value"},
      {"a = infinity\n", "/d/f.snk:1:5", "bad_value"},
      {"a = 1\"x\"\n", "/d/f.snk:1:6", "bad_number"},
      {"a = \"x\"\"y\"\n", "/d/f.snk:1:8", "expected_space"},
      {"a {\n} 1\nb {\n  c = 1\n", "/d/f.snk:3:3", "open_chunk"},
      {"a = 1\n}\n", "/d/f.snk:2:1", "unmatched_close"},
      {"a { b = 1 }\n", "/d/f.snk:1:5", "expected_line_end"},
      {"a {\n}x\n", "/d/f.snk:2:2", "expected_space"},
      {"a = 1\rb = 2\n", "/d/f.snk:1:6", "bad_line_end"},
      {"%snk 2\n", "/d/f.snk:1:6", "bad_version"},
      {"%snk\n", "/d/f.snk:1:1", "bad_header"},
      {"a = 1\n%snk 1\n", "/d/f.snk:2:1", "bad_name"},
  };
  for (const Case &C : Cases) {
    std::string In = C.In;
    Got G;
    ReadText(G, In);
    EXPECT_FALSE(G.Ok) << C.In;
    // A failed read leaves no partial tree and no format behind, and stops at its first error,
    // hence the single entry expected below.
    EXPECT_TRUE(G.Root.IsNull()) << C.In;
    EXPECT_EQ(G.Format, 0) << C.In;
    ASSERT_EQ(G.Rec.GetEntries().size(), 1u) << C.In;
    const vrk_CUtilMsg &M = G.Rec.GetEntries()[0].Msg;
    EXPECT_EQ(G.Rec.GetEntries()[0].Kind, vrk_CUtilMsg::KindError);
    EXPECT_EQ(M.GetCtxInfo(), vrk_CUtilStr(C.Ctx)) << C.In;
    EXPECT_EQ(M.GetCode(), vrk_CUtilStr(std::string("util/snk/util_snktext.") + C.Code)) << C.In;
    EXPECT_FALSE(M.CalcFilledText().IsEmpty());
  }
}

TEST(UtilSnkText, AZeroByteInTheMiddleIsAnError) {
  Got G;
  // The length has to be given: built from the literal alone, the string would end at the zero
  // byte and the test would read a plain "a = ". The six bytes put the zero at column 5.
  ReadText(G, std::string("a = \0\n", 6));
  EXPECT_FALSE(G.Ok);
  ASSERT_EQ(G.Rec.GetEntries().size(), 1u);
  EXPECT_EQ(G.Rec.GetEntries()[0].Msg.GetCtxInfo(), vrk_CUtilStr("/d/f.snk:1:5"));
}

// Builds Depth chunks inside one another in canonical indentation, two spaces a level. With
// EmptyInnermost the last one stands on a single line: depth 2 gives "n {", "  n {}", "}", and
// without it "n {", "  n {", "  }", "}". Both loops therefore run one level less when the flag is
// set.
std::string Nested(int Depth, bool EmptyInnermost) {
  std::string S;
  for (int I = 0; I < Depth - (EmptyInnermost ? 1 : 0); ++I) S += std::string(2 * I, ' ') + "n {\n";
  if (EmptyInnermost) S += std::string(2 * (Depth - 1), ' ') + "n {}\n";
  for (int I = Depth - (EmptyInnermost ? 1 : 0) - 1; I >= 0; --I) S += std::string(2 * I, ' ') + "}\n";
  return S;
}

TEST(UtilSnkText, NestingDeeperThanTheLimitIsAnError) {
  for (bool EmptyInnermost : {false, true}) {
    Got Ok;
    ReadText(Ok, Nested(vrk_UtilSnkMaxDepth, EmptyInnermost));
    EXPECT_TRUE(Ok.Ok);
    // An innermost chunk without fields is written "{}".
    EXPECT_EQ(WriteText(Ok.Root.Get()), "%snk 1\n" + Nested(vrk_UtilSnkMaxDepth, true));
    Got Deep;
    ReadText(Deep, Nested(vrk_UtilSnkMaxDepth + 1, EmptyInnermost));
    EXPECT_FALSE(Deep.Ok);
    EXPECT_TRUE(Deep.Root.IsNull());
    ASSERT_EQ(Deep.Rec.GetEntries().size(), 1u);
    const vrk_CUtilMsg &M = Deep.Rec.GetEntries()[0].Msg;
    EXPECT_EQ(M.GetCode(), vrk_CUtilStr("util/snk/util_snktext.too_deep"));
    // The place is the "{" that goes one level too deep. It stands on line limit + 1, behind 2 *
    // limit spaces and "n ", so at column 2 * limit + 3. With a limit of 2 that would be 3:7. Both
    // spellings open the chunk at the same place.
    EXPECT_EQ(M.GetCtxInfo(), vrk_CUtilStr("/d/f.snk:" + std::to_string(vrk_UtilSnkMaxDepth + 1) + ":" +
                                           std::to_string(2 * vrk_UtilSnkMaxDepth + 3)));
  }
}

TEST(UtilSnkText, AnyNameAndStringBytesRoundTrip) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> C = new ("test", __LINE__) vrk_CUtilSnkChunk();
  std::string All;
  for (int B = 0; B < 256; ++B) All += static_cast<char>(B);
  // Names that are empty, start with a digit or a dash, or hold spaces, quotes, a zero or bytes
  // that are not UTF-8. All holds each byte value once, so every value is tried in a name as well
  // as in a string.
  const std::string Names[] = {"", "9lives", "with space", "-x", All, "\xc3\xa4", "a\"b"};
  for (const std::string &N : Names) C->AppendField(N)->AppendStr(All + N);
  std::string Text = WriteText(C.Get());
  Got G;
  ReadText(G, Text);
  ASSERT_TRUE(G.Ok);
  EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(C.Get(), G.Root.Get()));
  EXPECT_EQ(WriteText(G.Root.Get()), Text);
}

TEST(UtilSnkText, RealsReadAsTheNearestDouble) {
  // Decimals of every length around the limits of exact arithmetic (2^53,
  // 10^22, 19 digits), with and without exponents, and a fixed series of
  // generated ones: each reads as from_chars reads the same spelling.
  std::vector<std::string> Texts = {"0.1",
                                    "-0.0",
                                    "0.30000000000000004",
                                    "9007199254740992.0",
                                    "9007199254740993.0",
                                    "900719925474099.3",
                                    "1.0000000000000000000000001",
                                    "0.0000000000000000000001",
                                    "0.00000000000000000000001",
                                    "123456789012345678901234567890.5",
                                    "18446744073709551615.5",
                                    "18446744073709551616.5",
                                    "4.35",
                                    "2.5e-3",
                                    "1e22",
                                    "-7.000"};
  // A fixed seed gives the same series on every run, so a failure can be repeated. It must not be
  // zero, since shifts and xors would then yield zero forever.
  std::uint64_t S = 0x9E3779B97F4A7C15ull;
  for (int I = 0; I < 2000; ++I) {
    S ^= S << 13;
    S ^= S >> 7;
    S ^= S << 17;
    // Shifting by 0 to 39 bits varies the size of the number and with it the count of digits.
    std::string Digits = std::to_string(S >> (S % 40));
    // Point lies between 1 and the number of digits, so a digit stands before the dot. It may be
    // the full length, and the "7" added below then supplies the digit the reader demands after
    // the dot: "123" with Point 3 gives "123.7", where "123." would be refused.
    std::size_t Point = 1 + (S >> 8) % Digits.size();
    Texts.push_back((S & 1 ? "-" : "") + Digits.substr(0, Point) + "." + Digits.substr(Point) + "7");
  }
  for (const std::string &T : Texts) {
    SCOPED_TRACE(T);
    Got G;
    ReadText(G, "r = " + T + "\n");
    ASSERT_TRUE(G.Ok);
    double Want = 0;
    std::from_chars(T.data(), T.data() + T.size(), Want);
    double Read = G.Root->GetFieldAt(0)->GetRealAt(0);
    // Comparing bytes instead of values tells -0.0 from 0.0 and allows no rounding difference in
    // the last bit.
    EXPECT_EQ(std::memcmp(&Read, &Want, sizeof Read), 0) << Read << " " << Want;
  }
}

TEST(UtilSnkText, StringsAndNamesReadWhereverTheyStandInTheText) {
  // Strings of every length up to 40 with an escape, a multi-byte character
  // or nothing special at each place, names of every length up to 20, each
  // as the last bytes of the text and followed by more.
  std::vector<std::pair<std::string, std::string>> Cases;  // spelling, bytes
  for (int Len = 0; Len <= 40; ++Len) {
    std::string Plain(static_cast<std::size_t>(Len), 'x');
    for (int K = 0; K < Len; ++K) Plain[static_cast<std::size_t>(K)] = static_cast<char>('a' + K % 26);
    Cases.push_back({Plain, Plain});
    for (int At = 0; At <= Len; ++At) {
      std::string Head = Plain.substr(0, static_cast<std::size_t>(At)),
                  Tail = Plain.substr(static_cast<std::size_t>(At));
      Cases.push_back({Head + "\\\"" + Tail, Head + "\"" + Tail});
      // The tail often starts with a letter from a to f, so this also shows that the escape takes
      // exactly two hex digits: "\x7fabc" is the byte 7f followed by "abc".
      Cases.push_back({Head + "\\x7f" + Tail, Head + "\x7f" + Tail});
      Cases.push_back({Head + "\xc3\xa4" + Tail, Head + "\xc3\xa4" + Tail});
    }
  }
  for (const auto &[Spelling, Bytes] : Cases) {
    // With nothing after it, the closing quote is the last byte of the text, where a reader
    // looking at several bytes at once could run past the end.
    for (const char *After : {"", "\n", "\nsecond = 1\n"}) {
      // The leading "n" and the replacement below keep the name writable without quotes, whatever
      // bytes the string holds. The cast to unsigned char is needed because isalnum is undefined
      // for negative values.
      std::string Name = "n" + Bytes.substr(0, Bytes.size() % 21);
      for (char &C : Name)
        if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
      std::string Text = Name + " = \"" + Spelling + "\"" + After;
      SCOPED_TRACE(Text);
      Got G;
      ReadText(G, Text);
      ASSERT_TRUE(G.Ok);
      EXPECT_EQ(G.Root->GetFieldAt(0)->GetNameView(), Name);
      EXPECT_EQ(G.Root->GetFieldAt(0)->GetStrViewAt(0), Bytes);
      // The same name read again is the same key: the place is its own.
      Got Twice;
      // The newline is added only where After brings none, as the second field must start on its
      // own line. Repeated names are kept as separate fields, so the count is 2, or 3 with
      // "second" between them.
      ReadText(Twice, Text + (After[0] == 0 ? "\n" : "") + Name + " = 1");
      ASSERT_TRUE(Twice.Ok);
      EXPECT_EQ(Twice.Root->GetFieldCnt(), std::string(After).find("second") != std::string::npos ? 3 : 2);
      EXPECT_EQ(Twice.Root->GetFieldAt(Twice.Root->GetFieldCnt() - 1)->GetNameView(), Name);
    }
  }
}

TEST(UtilSnkText, ASnippetLeavesTheHeaderOut) {
  Got G;
  ReadText(G, "a = 1\n");
  std::string Out;
  // Calls the text writer directly, since WriteText goes through WriteBuffer and gets the "%snk 1"
  // line in front.
  vrk_UtilSnkTextWrite(G.Root.Get(), false, Out);
  EXPECT_EQ(Out, "a = 1\n");
}

}  // namespace
