// What every chunk fuzz target checks: a read reports exactly one error when
// it fails, with a place in the file, and none when it succeeds, and gives a
// root exactly on success.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "util/msg/util_msg.h"

class vrk_CFuzzSnkCounter : public vrk_CUtilMsgHandler {
 public:
  int Errors = 0;
  int Others = 0;
  vrk_CUtilStr LastCtx;

 protected:
  void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) override {
    (Kind == vrk_CUtilMsg::KindError ? Errors : Others)++;
    LastCtx = Msg.GetCtxInfo();
  }
};

inline void vrk_FuzzSnkCheck(bool Cond, const char *What) {
  if (Cond) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", What);
  std::abort();
}

// Path is what the read was given to name places.
template <class RootPtr>
void vrk_FuzzSnkCheckRead(bool Ok, const RootPtr &Root, const vrk_CFuzzSnkCounter &Counter, std::string_view Path) {
  vrk_FuzzSnkCheck(Ok == !Root.IsNull(), "a root exactly on success");
  vrk_FuzzSnkCheck(Counter.Errors == (Ok ? 0 : 1), "one error on failure, none on success");
  vrk_FuzzSnkCheck(Counter.Others == 0, "no other messages");
  std::string_view Ctx = Counter.LastCtx.View();
  vrk_FuzzSnkCheck(Ok || (Ctx.size() > Path.size() && Ctx.substr(0, Path.size()) == Path && Ctx[Path.size()] == ':'),
                   "the error names a place in the file");
}
