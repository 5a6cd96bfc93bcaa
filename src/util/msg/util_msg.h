// Messages of the engine: a code, a text with numbered placeholders and info
// strings, reported to a message handler as progress, warning or error.
#pragma once

#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "sys/sys_api.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CUtilMsg {
 public:
  enum { KindProgress = 1, KindWarning = 2, KindError = 3 };

  vrk_CUtilMsg() = default;
  vrk_CUtilMsg(const vrk_CUtilStr &InCode, const vrk_CUtilStr &InText) : Code(InCode), Text(InText) {}
  virtual ~vrk_CUtilMsg();

  // Clears code, text and infos, so one message object can be reused.
  void Reset();
  void SetCode(const vrk_CUtilStr &NewCode) { Code = NewCode; }
  void SetText(const vrk_CUtilStr &NewText) { Text = NewText; }
  // The first info is the context info ("" when there is none), the
  // following ones fill "[1]", "[2]" and so on.
  void AddInfo(const vrk_CUtilStr &Info) { Infos.push_back(Info); }

  const vrk_CUtilStr &GetCode() const { return Code; }
  const vrk_CUtilStr &GetText() const { return Text; }
  std::size_t GetInfoCnt() const { return Infos.size(); }
  // Info Idx, or "" past the end.
  vrk_CUtilStr GetInfo(std::size_t Idx) const { return Idx < Infos.size() ? Infos[Idx] : vrk_CUtilStr(); }
  // The context info (info 0), or "".
  vrk_CUtilStr GetCtxInfo() const { return GetInfo(0); }
  // The text with "[n]" replaced by info n; a placeholder without an info stays.
  vrk_CUtilStr CalcFilledText() const;

  // The file path that a context info "path:line:col" (or "path:line", or a
  // bare path) names.
  static vrk_CUtilStr CalcPathOfCtxInfo(const vrk_CUtilStr &CtxInfo);

 private:
  vrk_CUtilStr Code;
  vrk_CUtilStr Text;
  std::vector<vrk_CUtilStr> Infos;
};

class vrk_CUtilSilentMsgEval;

// Receives messages. Report notes errors for every vrk_CUtilSilentMsgEval made
// on this handler, then hands the message to MsgHandle.
class vrk_CUtilMsgHandler {
 public:
  vrk_CUtilMsgHandler() = default;
  vrk_CUtilMsgHandler(const vrk_CUtilMsgHandler &) = delete;
  vrk_CUtilMsgHandler &operator=(const vrk_CUtilMsgHandler &) = delete;
  virtual ~vrk_CUtilMsgHandler();

  void Report(int Kind, const vrk_CUtilMsg &Msg);

 protected:
  virtual void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) = 0;

 private:
  friend class vrk_CUtilSilentMsgEval;
  vrk_CUtilSilentMsgEval *EvalTop = nullptr;
};

// Notes whether an error is reported through a handler while it lives,
// whether the error is reported to the handler itself or to this object, and
// passes every message on. Evaluators nest: each notes what it sees.
class vrk_CUtilSilentMsgEval : public vrk_CUtilMsgHandler {
 public:
  explicit vrk_CUtilSilentMsgEval(vrk_CUtilMsgHandler *Handler);
  ~vrk_CUtilSilentMsgEval() override;

  bool WasError() const { return ErrorCnt > 0; }
  int GetErrorCnt() const { return ErrorCnt; }

 protected:
  void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) override;

 private:
  friend class vrk_CUtilMsgHandler;
  void Note(int Kind);

  vrk_CUtilMsgHandler *Inner;
  vrk_CUtilSilentMsgEval *Below = nullptr;
  int ErrorCnt = 0;
};

// Reports one message of Kind through Handler (nothing when it is null):
// Info is the context, Args fill "[1]", "[2]" and so on.
void vrk_UtilMsgReport(vrk_CUtilMsgHandler *Handler, int Kind, const char *Code, const char *Text,
                       const vrk_CUtilStr &Info, std::initializer_list<vrk_CUtilStr> Args);

// One log line: "error: path:line:col: text" ("progress", "warning"); the
// context part is left out when the message has none.
vrk_CUtilStr vrk_UtilMsgFormat(int Kind, const vrk_CUtilMsg &Msg);

// A handler that keeps every message, with the time it came, for tests and
// logs; the one place messages are counted. A log that does more with each
// message overrides MsgHandle and calls this one first.
class vrk_CUtilMsgRecorder : public vrk_CUtilMsgHandler {
 public:
  struct Entry {
    int Kind;
    vrk_CUtilMsg Msg;
    std::time_t Time;
  };
  const std::vector<Entry> &GetEntries() const { return Entries; }
  int CountKind(int Kind) const;
  // Number of messages with this code.
  int CountCode(const vrk_CUtilStr &Code) const;
  void Clear() { Entries.clear(); }

 protected:
  void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) override;

 private:
  std::vector<Entry> Entries;
};

VRK_API_END
