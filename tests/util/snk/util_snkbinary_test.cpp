/*
 * Checks the binary form of a tree from both sides: what the writer produces, and how the reader
 * takes whole, damaged, cut and too deeply nested input. Trees come mostly from text and go
 * through the writer into a byte string, which the reader turns back into a tree. A failed read
 * must leave no tree, set the format to 0 and report one error whose context names a byte offset.
 */
#include "util/snk/util_snkbinary.h"

#include <gtest/gtest.h>

#include <string>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snktext.h"
#include "util/snk/util_snkwork.h"

namespace {

// The length is given because the first byte is zero, where a plain C string would end. The last
// byte is the version: a row below changes it to 2 and expects bad_version at offset 7.
const std::string Magic("\0SNKB\r\n\x01", 8);

struct Got {
  bool Ok;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  // Starts at -1, so the 0 expected after a failed read must have been set by the read.
  int Format = -1;
  vrk_CUtilMsgRecorder Rec;
};

void ReadBytes(Got &G, const std::string &Bytes) {
  G.Ok = vrk_CUtilSnkWork::ReadBuffer(&G.Rec, "/d/f.snkb", Bytes.data(), Bytes.size(), G.Format, G.Root);
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> FromText(const std::string &Text) {
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(nullptr, "/d/t.snk", Text.data(), Text.size(), Format, Root));
  return Root;
}

const char *const Sample =
    "name = \"Rock wall, a name longer than fifteen bytes\"\n"
    "n = 0 -1 1 9223372036854775807 -9223372036854775808 300\n"
    "r = 1.0 -0.0 nan inf 5e-324\n"
    "list {\n  a = 1\n  b {}\n} {} \"x\"\n"
    "nothing =\n"
    "name = \"again\"\n";

TEST(UtilSnkBinary, RoundTripGivesAnEqualTreeAndTheSameBytes) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> T = FromText(Sample);
  std::string Bin;
  ASSERT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, T.Get(), Bin));
  EXPECT_EQ(Bin.substr(0, 8), Magic);
  Got G;
  ReadBytes(G, Bin);
  ASSERT_TRUE(G.Ok);
  EXPECT_EQ(G.Format, vrk_UtilSnkFormatBinary);
  EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(T.Get(), G.Root.Get()));
  std::string Again;
  // Writing the tree that was read must give the same bytes again, which also shows that the order
  // of names and fields is kept.
  vrk_UtilSnkBinaryWrite(G.Root.Get(), Again);
  EXPECT_EQ(Again, Bin);
  // Places are byte offsets on line 0; the root spans the whole file.
  EXPECT_EQ(G.Root->GetInfo(), vrk_CUtilStr("/d/f.snkb:0:0"));
  EXPECT_EQ(G.Root->GetEndInfo(), vrk_CUtilStr("/d/f.snkb:0:" + std::to_string(Bin.size())));
  EXPECT_EQ(G.Root->GetFieldAt(0)->GetLine(), 0u);
  EXPECT_GT(G.Root->GetFieldAt(1)->GetCol(), G.Root->GetFieldAt(0)->GetCol());
}

TEST(UtilSnkBinary, ANameIsStoredOnce) {
  std::string Bin;
  vrk_UtilSnkBinaryWrite(FromText("same = 1\nsame = 2\nsame = 3\n").Get(), Bin);
  // The name takes one place in the file, and the three fields of four bytes each refer to it by
  // number 0. The length 19 must be given, as the literal holds zero bytes.
  EXPECT_EQ(Bin, Magic + std::string("\x01\x04same\x03\x00\x01\x02\x02\x00\x01\x02\x04\x00\x01\x02\x06", 19));
}

TEST(UtilSnkBinary, CorruptedInputsAreErrorsAtTheirOffset) {
  // The literal is split because a hex escape takes in all hex digits that follow: "\x01a" would
  // be the single byte 0x1a instead of 1 and the letter a.
  const std::string Name = std::string(
      "\x01\x01"
      "a",
      3);
  struct Case {
    std::string Bytes;
    // Offsets count from the start of the file. Magic fills 0 to 7 and Name 8 to 10, so a field
    // count comes at 11. In the bad_name row the field count 1 is at 11 and the name number 5,
    // where only number 0 exists, is at 12.
    const char *Ctx, *Code;
  } Cases[] = {
      {std::string("\0SNKX\r\n\x01\x00\x00", 10), "/d/f.snkb:0:0", "bad_magic"},
      {std::string("\0SNKB\r\n\x02\x00\x00", 10), "/d/f.snkb:0:7", "bad_version"},
      {Magic + std::string("\xff\xff\xff\xff\x0f", 5), "/d/f.snkb:0:8", "bad_count"},
      {Magic + Name + "\x7f", "/d/f.snkb:0:11", "bad_count"},
      {Magic + Name + std::string("\x01\x05\x01\x02\x02", 5), "/d/f.snkb:0:12", "bad_name"},
      {Magic + Name + std::string("\x01\x00\x40\x02\x02", 5), "/d/f.snkb:0:13", "bad_count"},
      {Magic + Name + std::string("\x01\x00\x01\x09\x02", 5), "/d/f.snkb:0:14", "bad_tag"},
      {Magic + Name +
           std::string("\x01\x00\x01\x01\x50"
                       "ab",
                       7),
       "/d/f.snkb:0:15", "bad_count"},
      {Magic + Name + std::string("\x01\x00\x01\x02", 4) + std::string(10, '\xff') + "\x01", "/d/f.snkb:0:24",
       "bad_varint"},
      {Magic + Name + std::string("\x01\x00\x01\x03\x00\x00", 6), "/d/f.snkb:0:17", "truncated"},
      {Magic + Name + std::string("\x01\x00\x01\x02\x02\x00", 6), "/d/f.snkb:0:16", "trailing"},
  };
  for (const Case &C : Cases) {
    Got G;
    ReadBytes(G, C.Bytes);
    EXPECT_FALSE(G.Ok) << C.Code;
    EXPECT_TRUE(G.Root.IsNull());
    EXPECT_EQ(G.Format, 0);
    ASSERT_EQ(G.Rec.GetEntries().size(), 1u) << C.Code;
    EXPECT_EQ(G.Rec.GetEntries()[0].Msg.GetCtxInfo(), vrk_CUtilStr(C.Ctx)) << C.Code;
    EXPECT_EQ(G.Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr(std::string("util/snk/util_snkbinary.") + C.Code));
  }
}

TEST(UtilSnkBinary, NestedCountsCannotClaimTheSameBytesAgain) {
  // Each level claims 100 fields, which the bytes left would allow on their
  // own; three levels claim more than the whole file can hold.
  std::string Bin = Magic + std::string(
                                "\x01\x01"
                                "a",
                                3);
  std::string Level("\x64\x00\x01\x04", 4);  // 100 fields; the first: name 0, one value, a chunk
  // The counts of the three levels stand at offsets 11, 15 and 19. At the third, two levels still
  // have 99 fields to come, and with a name number and a value count each those need 396 of the
  // 403 bytes left. A hundred more cannot fit, so the error is expected at 19.
  for (int I = 0; I < 3; ++I) Bin += Level;
  Bin += std::string(400, '\x00');
  Got G;
  ReadBytes(G, Bin);
  EXPECT_FALSE(G.Ok);
  ASSERT_EQ(G.Rec.GetEntries().size(), 1u);
  EXPECT_EQ(G.Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("util/snk/util_snkbinary.bad_count"));
  EXPECT_EQ(G.Rec.GetEntries()[0].Msg.GetCtxInfo(), vrk_CUtilStr("/d/f.snkb:0:19"));
}

TEST(UtilSnkBinary, EveryCutOfAFileIsOneError) {
  std::string Bin;
  vrk_UtilSnkBinaryWrite(FromText(Sample).Get(), Bin);
  // Starts at one byte, so empty input is not covered here. Cuts between two fields count as well,
  // since the field count written ahead still claims the lost ones.
  for (std::size_t Len = 1; Len < Bin.size(); ++Len) {
    Got G;
    ReadBytes(G, Bin.substr(0, Len));
    EXPECT_FALSE(G.Ok) << Len;
    EXPECT_TRUE(G.Root.IsNull());
    ASSERT_EQ(G.Rec.GetEntries().size(), 1u) << Len;
    EXPECT_TRUE(G.Rec.GetEntries()[0].Msg.GetCtxInfo().IsEqualAt(0, "/d/f.snkb:0:")) << Len;
  }
}

TEST(UtilSnkBinary, NestingDeeperThanTheLimitIsAnError) {
  for (int Depth : {vrk_UtilSnkMaxDepth, vrk_UtilSnkMaxDepth + 1}) {
    // The root itself is not counted: Depth chunks are nested below it. The tree is built and
    // written at both depths, and it is the reader that refuses the deeper one.
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = new ("test", __LINE__) vrk_CUtilSnkChunk();
    vrk_CUtilSnkChunk *Cur = Root.Get();
    for (int I = 0; I < Depth; ++I) Cur = Cur->AppendField("n")->AppendChunk(nullptr);
    std::string Bin;
    vrk_UtilSnkBinaryWrite(Root.Get(), Bin);
    Got G;
    ReadBytes(G, Bin);
    EXPECT_EQ(G.Ok, Depth == vrk_UtilSnkMaxDepth);
    if (G.Ok) continue;
    ASSERT_EQ(G.Rec.GetEntries().size(), 1u);
    EXPECT_EQ(G.Rec.GetEntries()[0].Msg.GetCode(), vrk_CUtilStr("util/snk/util_snkbinary.too_deep"));
  }
}

}  // namespace
