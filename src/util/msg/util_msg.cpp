/*
 * Builds messages, fills in their texts and carries them to handlers. vrk_UtilMsgReport stores the
 * context as info 0 and the arguments after it, then calls Report, which lets the evaluators
 * linked on the handler count errors before MsgHandle runs. An evaluator is itself a handler that
 * forwards to its inner one.
 */
#include "util/msg/util_msg.h"

#include <cctype>

vrk_CUtilMsg::~vrk_CUtilMsg() = default;

void vrk_CUtilMsg::Reset() {
  Code = vrk_CUtilStr();
  Text = vrk_CUtilStr();
  Infos.clear();
}

// Works in one pass and does not scan inserted infos again, so a "[2]" inside info 1 stays as it
// is.
vrk_CUtilStr vrk_CUtilMsg::CalcFilledText() const {
  const std::string &T = Text.Std();
  std::string Out;
  Out.reserve(T.size());
  for (std::size_t I = 0; I < T.size();) {
    if (T[I] == '[') {
      std::size_t J = I + 1;
      std::size_t Num = 0;
      // At most five digits are read, so Num cannot overflow; "[123456]" stays text.
      while (J < T.size() && std::isdigit(static_cast<unsigned char>(T[J])) && J - I < 6) {
        Num = Num * 10 + (T[J] - '0');
        ++J;
      }
      // "[]" and "[0]" stay text too; info 0 is the context.
      if (J > I + 1 && J < T.size() && T[J] == ']' && Num >= 1 && Num < Infos.size()) {
        Out += Infos[Num].Std();
        I = J + 1;
        continue;
      }
    }
    // Only one character is copied, so in "[[1]" the second '[' still opens a placeholder.
    Out += T[I++];
  }
  return vrk_CUtilStr(std::move(Out));
}

namespace {
// Strips one trailing ":digits" from S, if there is one.
bool StripNumberSuffix(std::string &S) {
  std::size_t Colon = S.find_last_of(':');
  if (Colon == std::string::npos || Colon + 1 == S.size()) return false;
  for (std::size_t I = Colon + 1; I < S.size(); ++I)
    if (!std::isdigit(static_cast<unsigned char>(S[I]))) return false;
  S.resize(Colon);
  return true;
}
}  // namespace

vrk_CUtilStr vrk_CUtilMsg::CalcPathOfCtxInfo(const vrk_CUtilStr &CtxInfo) {
  std::string S = CtxInfo.Std();
  // "a.txt:3:7" loses ":7", then ":3"; a bare path is left whole.
  if (StripNumberSuffix(S)) StripNumberSuffix(S);
  return vrk_CUtilStr(std::move(S));
}

vrk_CUtilMsgHandler::~vrk_CUtilMsgHandler() = default;

void vrk_CUtilMsgHandler::Report(int Kind, const vrk_CUtilMsg &Msg) {
  for (vrk_CUtilSilentMsgEval *Eval = EvalTop; Eval != nullptr; Eval = Eval->Below) Eval->Note(Kind);
  MsgHandle(Kind, Msg);
}

// Puts this evaluator on top of the handler's chain. The handler must outlive it, since the
// destructor unlinks it there.
vrk_CUtilSilentMsgEval::vrk_CUtilSilentMsgEval(vrk_CUtilMsgHandler *Handler) : Inner(Handler) {
  if (Inner == nullptr) return;
  Below = Inner->EvalTop;
  Inner->EvalTop = this;
}

vrk_CUtilSilentMsgEval::~vrk_CUtilSilentMsgEval() {
  if (Inner == nullptr) return;
  // Evaluators are scoped, but unlink robustly in case they end out of order.
  for (vrk_CUtilSilentMsgEval **Link = &Inner->EvalTop; *Link != nullptr; Link = &(*Link)->Below) {
    if (*Link == this) {
      *Link = Below;
      break;
    }
  }
}

void vrk_CUtilSilentMsgEval::Note(int Kind) {
  if (Kind == vrk_CUtilMsg::KindError) ++ErrorCnt;
}

// Counting here as well as in Inner->Report would count one error twice.
void vrk_CUtilSilentMsgEval::MsgHandle(int Kind, const vrk_CUtilMsg &Msg) {
  if (Inner != nullptr) {
    // The inner handler notes it for every evaluator on it, this one included.
    Inner->Report(Kind, Msg);
  } else {
    Note(Kind);
  }
}

void vrk_UtilMsgReport(vrk_CUtilMsgHandler *Handler, int Kind, const char *Code, const char *Text,
                       const vrk_CUtilStr &Info, std::initializer_list<vrk_CUtilStr> Args) {
  if (Handler == nullptr) return;
  vrk_CUtilMsg Msg(Code, Text);
  // Added even when empty, so that the first of Args is always info 1.
  Msg.AddInfo(Info);
  for (const vrk_CUtilStr &Arg : Args) Msg.AddInfo(Arg);
  Handler->Report(Kind, Msg);
}

vrk_CUtilStr vrk_UtilMsgFormat(int Kind, const vrk_CUtilMsg &Msg) {
  // Any kind other than error and warning reads "progress".
  const char *KindName = Kind == vrk_CUtilMsg::KindError     ? "error"
                         : Kind == vrk_CUtilMsg::KindWarning ? "warning"
                                                             : "progress";
  vrk_CUtilStrBuf Line;
  Line.Append(std::string_view(KindName)).Append(std::string_view(": "));
  vrk_CUtilStr Ctx = Msg.GetCtxInfo();
  if (!Ctx.IsEmpty()) Line.Append(Ctx).Append(std::string_view(": "));
  Line.Append(Msg.CalcFilledText());
  return Line.GetStr();
}

void vrk_CUtilMsgRecorder::MsgHandle(int Kind, const vrk_CUtilMsg &Msg) {
  Entries.push_back({Kind, Msg, std::time(nullptr)});
}

int vrk_CUtilMsgRecorder::CountKind(int Kind) const {
  int N = 0;
  for (const Entry &E : Entries) N += E.Kind == Kind;
  return N;
}

int vrk_CUtilMsgRecorder::CountCode(const vrk_CUtilStr &Code) const {
  int N = 0;
  for (const Entry &E : Entries) N += E.Msg.GetCode() == Code;
  return N;
}
