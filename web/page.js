// The page around the game: the loading bar, the console routing of the game's log, and a read-only look at
// the game for tests (window.agrimo.state()).
"use strict";
(function () {
  const progress = document.getElementById("progress");
  const status = document.getElementById("status");
  const loading = document.getElementById("loading");
  const canvas = document.getElementById("canvas");
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // The page's own lines in the player's language: the one chosen in the game's settings, else the browser's.
  const lines = {
    en: { loading: "Loading…", farm: "Loading the farm…", starting: "Starting…",
          cannotStart: "The game cannot start here: ", stopped: "The game stopped: " },
    zh: { loading: "加载中…", farm: "正在加载农场…", starting: "正在启动…",
          cannotStart: "游戏无法在此启动：", stopped: "游戏已停止：" },
  };
  function pageLanguage() {
    let chosen = null;
    try {
      chosen = window.localStorage.getItem("Studio.Language");
    } catch (e) {
      chosen = null;  // storage refused (private mode): the browser's language
    }
    if (chosen && lines[chosen]) return chosen;
    return (navigator.language || "en").toLowerCase().startsWith("zh") ? "zh" : "en";
  }
  const line = lines[pageLanguage()];

  function showProgress(share, text) {
    progress.style.width = Math.round(Math.max(0, Math.min(1, share)) * 100) + "%";
    if (text !== undefined) status.textContent = text;
  }

  let ready = false;
  window.agrimo = {
    firstFrameMs: null,
    // Milliseconds from navigation to each step of the start (runtimeReady, then the game's own marks).
    marks: {},
    // The game's state as JSON: tutorial step, game state, zoom, where the bar's first button and a free tile are.
    state() {
      if (!ready) return null;
      return JSON.parse(Module.UTF8ToString(Module._agrimo_state_json()));
    },
    heapBytes() { return Module.HEAP8 ? Module.HEAP8.length : 0; },
  };

  // The game's code compiles while this page's runtime (agrimo.js) is still arriving: the runtime is handed
  // the compiled module (instantiateWasm) instead of fetching and compiling it once it runs. Browsers without
  // streaming compilation leave it to the runtime.
  const wasmUrl = "agrimo.wasm";
  const compiled =
    typeof WebAssembly === "object" && typeof WebAssembly.compileStreaming === "function"
      ? WebAssembly.compileStreaming(fetch(wasmUrl, { credentials: "same-origin" })).catch(() =>
          // served without the wasm MIME type: compiled from its bytes
          fetch(wasmUrl, { credentials: "same-origin" }).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)))
      : null;

  let dependencies = 0;
  window.Module = {
    // The game's log: its errors as console errors, the rest as plain lines.
    print: (line) => console.log(line),
    printErr: (line) =>
      line.startsWith("[error]") ? console.error(line) : line.startsWith("[warning]") ? console.warn(line) : console.log(line),
    setStatus(text) {
      // "Downloading data... (loaded/total)" while the packed data arrives.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) showProgress(0.2 + 0.7 * (Number(m[1]) / Number(m[2])), line.farm);
    },
    monitorRunDependencies(left) {
      dependencies = Math.max(dependencies, left);
      if (left === 0) showProgress(0.95, line.starting);
    },
    onRuntimeInitialized() {
      window.agrimo.marks.runtimeReady = performance.now();
      ready = true;
    },
    markStart(name) {
      window.agrimo.marks[name] = performance.now();
    },
    onFirstFrame() {
      window.agrimo.firstFrameMs = performance.now();
      showProgress(1, "");
      loading.classList.add("done");
    },
    ...(compiled && {
      instantiateWasm(imports, receiveInstance) {
        compiled
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module)))
          .catch((e) => { status.textContent = line.cannotStart + e; });
        return {};  // the exports come later, through receiveInstance
      },
    }),
    onStartFailed(reason) {
      status.textContent = line.cannotStart + reason;
    },
    onAbort(what) {
      status.textContent = line.stopped + what;
      loading.classList.remove("done");
    },
  };
  showProgress(0.1, line.loading);
})();
