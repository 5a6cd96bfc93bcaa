/*
 * Test doubles for the interface environment, plus helpers that turn chunks into text and back.
 * Calls from the module under test land in plain containers on vrk_CTestEnv, which a test reads
 * afterwards, while answers come from fields the test sets beforehand. Messages go to Msgs, which
 * copies each one into a vrk_TestReport. LoadConfig fills Config through vrk_TestReadChunk, and
 * the extern lookups search it, so they find nothing until it has run.
 */
#include "support_env.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"
#include "util/text/util_textstreampos.h"

// The base recorder runs first so that its counts and Reports stay in step. Everything is copied
// to std::string, so a report does not depend on the message afterwards.
void vrk_CTestMsgHandler::MsgHandle(int Kind, const vrk_CUtilMsg &Msg) {
  vrk_CUtilMsgRecorder::MsgHandle(Kind, Msg);
  vrk_TestReport R{Kind, Msg.GetCode().Std(), Msg.GetText().Std(), {}, Msg.CalcFilledText().Std()};
  for (std::size_t I = 0; I < Msg.GetInfoCnt(); ++I) R.Infos.push_back(Msg.GetInfo(I).Std());
  Reports.push_back(std::move(R));
}

// Answers copies, which stay usable after Clear.
std::vector<vrk_TestReport> vrk_CTestMsgHandler::WithCode(const std::string &Code) const {
  std::vector<vrk_TestReport> Out;
  for (const vrk_TestReport &R : Reports)
    if (R.Code == Code) Out.push_back(R);
  return Out;
}

// Prints just the first info: kind 2, code "X", infos "a" and "b" and filled text "t" give "2 X:
// a: t".
std::string vrk_CTestMsgHandler::Dump() const {
  std::string Out;
  for (const vrk_TestReport &R : Reports)
    Out += std::to_string(R.Kind) + " " + R.Code + ": " + (R.Infos.empty() ? "" : R.Infos[0] + ": ") + R.Filled + "\n";
  return Out;
}

vrk_CTestEnv::vrk_CTestEnv() : Suppl(new ("tests/support/support_env", __LINE__) vrk_CCompSupplChain) {}

vrk_CTestEnv::~vrk_CTestEnv() = default;

// Replaces an earlier configuration. If nothing could be read, Config ends up null and the extern
// lookups answer null.
void vrk_CTestEnv::LoadConfig(const std::string &Text, const std::string &Path) {
  Config = vrk_TestReadChunk(Text, Path);
}

vrk_CUtilMsgHandler *vrk_CTestEnv::EnvGetMsgHandler() { return HandlerGone ? nullptr : &Msgs; }

vrk_CCompSuppl *vrk_CTestEnv::EnvGetSuppl() { return Suppl.Get(); }

// The default is ignored. Presence in Texts decides, so a key set to an empty text answers that
// empty text and not the key.
vrk_CUtilStr vrk_CTestEnv::EnvGetText(const vrk_CUtilStr & /*Default*/, const vrk_CUtilStr &Key) {
  auto It = Texts.find(Key.Std());
  return It != Texts.end() ? vrk_CUtilStr(It->second) : Key;
}

// Uses the field's first value and makes no copy here, unlike EnvGetExternField.
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CTestEnv::EnvGetExternChunk(const vrk_CUtilStr & /*Info*/,
                                                                const vrk_CUtilStr &Name) {
  if (!Config || Name.IsEmpty()) return nullptr;
  const vrk_CUtilSnkField *Field = Config->FindField(Name.View());
  return Field != nullptr ? vrk_CUtilPtr<vrk_CUtilSnkChunk>(Field->GetChunkAt(0)) : nullptr;
}

vrk_CUtilPtr<vrk_CUtilSnkField> vrk_CTestEnv::EnvGetExternField(const vrk_CUtilStr &Ident) {
  if (!Config || Ident.IsEmpty()) return nullptr;
  const vrk_CUtilSnkField *Field = Config->FindField(Ident.View());
  if (Field == nullptr) return nullptr;
  // A field inside a chunk is not kept alive by a counted pointer: hand out a copy.
  return vrk_CUtilPtr<vrk_CUtilSnkField>(new ("tests/support/support_env", __LINE__) vrk_CUtilSnkField(*Field));
}

bool vrk_CTestEnv::EnvLoadIcon(wxImage &Image, const vrk_CUtilStr & /*IconInfo*/, const vrk_CUtilStr &IconName) {
  // Counted before the name is checked, so refused and empty names show up in IconLoads too.
  ++IconLoads[IconName.Std()];
  if (IconName.IsEmpty() || IconName.IsEqualAt(0, "missing")) return false;
  // The colour comes from the name, so one name gives one colour throughout a run. A hash ending
  // in 0x123456 gives red 0x56, green 0x34 and blue 0x12.
  std::size_t Hash = std::hash<std::string>()(IconName.Std());
  Image.Create(16, 16);
  Image.SetRGB(wxRect(0, 0, 16, 16), Hash & 0xff, (Hash >> 8) & 0xff, (Hash >> 16) & 0xff);
  return true;
}

void vrk_CTestEnv::EnvLaunchTempl(const vrk_CUtilStr &TemplInfo, const vrk_CUtilStr &Templ,
                                  const vrk_CUtilTextStreamPos &Pos) {
  Launches.push_back({TemplInfo.Std(), Templ.Std(), Pos.FileName.Std(), Pos.Line, Pos.Col});
}

void vrk_CTestEnv::EnvShowCfg(const vrk_CUtilStr &CtxInfo) { ShownCfgs.push_back(CtxInfo.Std()); }

void vrk_CTestEnv::EnvCollectTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray, const vrk_CUtilStr &SourcePath) {
  CollectedSources.push_back(SourcePath.Std());
  // A test's rule replaces the default target and does not add to it. The source is already noted
  // by then in both cases.
  if (CollectRule) {
    CollectRule(TargetArray, SourcePath);
    return;
  }
  TargetArray.InsertBack(vrk_CUtilStr("target:") + SourcePath);
}

// Each call adds one list to Made, even an empty one, so its size is the number of calls.
void vrk_CTestEnv::EnvMakeTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray) {
  std::vector<std::string> Targets;
  for (const vrk_CUtilStr &T : TargetArray) Targets.push_back(T.Std());
  Made.push_back(std::move(Targets));
}

void vrk_CTestEnv::EnvUpdateTarget(const vrk_CUtilStr &TargetPath) { UpdatedTargets.push_back(TargetPath.Std()); }

// Undoes the default naming of EnvCollectTargets: "target:a.txt" loses its 7-character prefix and
// becomes "a.txt.target". A target without the prefix, as a test's own rule may give, is its own
// path.
void vrk_CTestEnv::EnvGetTargetPath(vrk_CUtilStr &Path, const vrk_CUtilStr &Target) {
  const vrk_CUtilStr Prefix("target:");
  Path = Target.IsEqualAt(0, Prefix) ? Target.Sub(Prefix.GetLen()) + ".target" : Target;
}

bool vrk_CTestEnv::EnvIsAutoUpdate() { return AutoUpdate; }

vrk_CUtilStr vrk_CTestEnv::EnvCalcCopyResName(const vrk_CUtilStr &Path) { return vrk_CUtilStr("copy:") + Path; }

void vrk_CTestEnv::EnvUpdateCurrent(const vrk_CUtilStr &CopyResName, const vrk_CUtilStr &Path,
                                    vrk_CUtilSnkChunk *Chunk) {
  // Holds the chunk itself through a counted pointer, so changes made to it after the call show in
  // Updates.
  Updates.push_back({CopyResName.Std(), Path.Std(), vrk_CUtilPtr<vrk_CUtilSnkChunk>(Chunk)});
}

void vrk_CTestEnv::EnvClipboardClear() { Clipboard.clear(); }

void vrk_CTestEnv::EnvClipboardAdd(vrk_CUtilSnkChunk *Chunk) {
  if (Chunk != nullptr) Clipboard.emplace_back(Chunk);
}

// Appends to what the array already holds, and leaves the clipboard filled for another paste.
void vrk_CTestEnv::EnvClipboardGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array) {
  for (const auto &C : Clipboard) Array.InsertBack(C);
}

// Uses a handler of its own, so messages from reading do not mix with those a test expects in its
// environment. The EXPECT checks mark the test failed but do not stop it, so callers can still
// receive null.
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_TestReadChunk(const std::string &Text, const std::string &Path) {
  vrk_CTestMsgHandler H;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  vrk_CUtilSnkWork::ReadBuffer(&H, Path, Text.data(), Text.size(), Format, Root);
  EXPECT_TRUE(H.Reports.empty()) << H.Dump();
  EXPECT_TRUE(Root) << "no chunk read from:\n" << Text;
  return Root;
}

// As in reading, a reported problem fails the test without ending it, and whatever text was
// written is still returned.
std::string vrk_TestWriteChunk(const vrk_CUtilSnkChunk *Chunk) {
  vrk_CTestMsgHandler H;
  std::string Out;
  vrk_CUtilSnkWork::WriteBuffer(&H, vrk_UtilSnkFormatText, Chunk, Out);
  EXPECT_TRUE(H.Reports.empty()) << H.Dump();
  return Out;
}

void vrk_CTestEnv::EnvWatchDir(const vrk_CUtilStr &Path) { WatchedDirs.insert(Path.Std()); }
