// Opening a chunk editor on a list of elements, as a person opens a level's
// list of objects: the page is made, the chunk shown and painted, and the
// page closed again. A list of 20,000 or 80,000 elements against one of 10.
#include <benchmark/benchmark.h>
#include <wx/notebook.h>

#include <string>

#include "bench_wx.h"
#include "gui/interf/gui_interf_ilk.h"
#include "support/support_env.h"
#include "support/support_ilk.h"
#include "support/support_module.h"
#include "sys/sys_version.h"

namespace {

struct Setup {
  vrk_CTestEnv Env;
  wxNotebook *Book = nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Data;
  vrk_CTestOwn Own;

  explicit Setup(int N) {
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdilk").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Book = new wxNotebook(vrk_BenchWxFrame(), wxID_ANY);
    Env.EditorBook = Book;
    vrk_BenchWxFrame()->SetSize(900, 700);
    vrk_BenchWxFrame()->Show();
    Ilk = vrk_CompSupplObjAs<vrk_CGuiInterfIlk>(nullptr, "", Env.Suppl.Get(), "ilk_chunkeditor", vrk_SysCompVersion);
    Ilk->IlkInit(&Env, nullptr);
    // Read from its text, as a loaded file's chunk is.
    std::string Text = "items";
    for (int I = 0; I < N; ++I)
      Text += " {\n  kind = \"stone\"\n  name = \"stone_" + std::to_string(I) + "\"\n  size = " + std::to_string(I) +
              "\n  pos = " + std::to_string(I) + ".5\n}";
    Text += "\n";
    Data = vrk_TestReadChunk(Text, "level.snk");
  }
  ~Setup() {
    Env.EditorBook = nullptr;
    Book->Destroy();
    wxTheApp->Yield();
    Ilk = nullptr;
    Env.Suppl->UnregisterAll();
  }
  void OpenAndClose() {
    vrk_CGuiInterfDep *Ed = Ilk->IlkCreateEditor();
    Ed->DepSetOwn(&Own);
    Ed->DepSetChunk(Data.Get());
    wxWindow *Page = Book->GetCurrentPage();
    Page->Update();
    benchmark::DoNotOptimize(Page);
    Book->DeletePage(Book->GetSelection());
  }
};

void BM_WarmUp(benchmark::State &State) {
  Setup S(1000);
  for (auto _ : State) S.OpenAndClose();
}

void BM_OpenEditor(benchmark::State &State) {
  Setup S(static_cast<int>(State.range(0)));
  for (auto _ : State) S.OpenAndClose();
}

BENCHMARK(BM_WarmUp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenEditor)->Arg(10)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

}  // namespace

int main(int argc, char **argv) {
  return vrk_BenchWxMain(
      argc, argv,
      {{"chunkeditor_open_20k_vs_10", "BM_OpenEditor/20000/iterations:5", "BM_OpenEditor/10/iterations:5", "<=", 1.5},
       {"chunkeditor_open_80k_vs_10", "BM_OpenEditor/80000/iterations:5", "BM_OpenEditor/10/iterations:5", "<=", 1.5}});
}
