// The page of the geography quiz: it starts the title, then the program the title hands over to,
// and passes keys, taps, the canvas's size and the sound between the browser and the program
// that runs. The programs' side is console/web/WebBackend.cpp.
"use strict";

const geoquiz = (() => {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const statusLine = document.getElementById("status");
  const keyRow = document.getElementById("keys");
  const typing = document.getElementById("typing");
  const options = new URLSearchParams(location.search);
  const factories = { title: "createTitle", quiz: "createQuiz" };
  // "?trace": the programs write the console's trace (one JSON object a line), which goes on
  // from one program to the next as on the desktop; the page's tests read it.
  const tracing = options.has("trace");
  const tracePath = "/trace";
  let earlierTrace = "";    // of the programs that have ended

  let program = null;       // the running program's module, once it can take keys
  let programName = "";
  let handedTo = null;      // the program asked to start in place of the one running
  let early = [];           // keys typed while no program could take them
  let wakeProgram = null;   // ends the program's current wait
  let exitStatus = null;    // of the last program, when it has ended and none followed
  const messages = [];      // what the programs wrote on their error output
  let audio = null;         // the page's audio output, made at the first key or tap
  let speaker = null;       // pulls the program's sound while it sounds
  let soundOn = false;

  function setStatus(text) { statusLine.textContent = text; }

  // --- The program's waits: a key or tap ends one at once ---------------------------------------
  function wait(milliseconds, wakeUp) {
    const done = () => {
      clearTimeout(timer);
      if (wakeProgram === done) wakeProgram = null;
      try {
        wakeUp();  // the program runs on from here until its next wait, or its end
      } catch (error) {
        if (!error || error.name !== "ExitStatus") throw error;  // an end is no error
      }
    };
    const timer = setTimeout(done, milliseconds);
    wakeProgram = done;
  }
  // After the page's own handling of the event: the program runs in a task of its own.
  function wake() {
    const waiting = wakeProgram;
    if (waiting) { wakeProgram = null; setTimeout(waiting, 0); }
  }

  // --- Screen ---------------------------------------------------------------------------------------
  let firstPicture = null;  // milliseconds from the page's navigation to its first picture
  function present(pixels, width, height, x, y, w, h) {
    if (canvas.width !== width || canvas.height !== height) return;  // a resize is on its way
    context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    if (firstPicture === null) firstPicture = performance.now();
  }

  // The canvas has as many pixels as the screen shows for it, so the program's enlargement is the
  // last one.
  function fitCanvas(width, height) {
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    if (program) program._pcWebResize(width, height);
  }
  const stage = canvas.parentElement;
  new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box) fitCanvas(box.inlineSize, box.blockSize);
    else fitCanvas(entry.contentRect.width * devicePixelRatio, entry.contentRect.height * devicePixelRatio);
  }).observe(stage);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }

  // --- Sound: the browser allows it only after the user's first key or tap ------------------------
  function allowSound() {
    if (audio) {
      if (soundOn && audio.state === "suspended") audio.resume();
      return;
    }
    const AudioOutput = window.AudioContext || window.webkitAudioContext;
    if (!AudioOutput) return;
    audio = new AudioOutput();
    audio.suspend();
    if (program) program._pcWebSoundAllowed(audio.sampleRate);
  }

  function sound(on) {
    soundOn = on;
    if (!audio) return;
    if (on && !speaker) {
      speaker = audio.createScriptProcessor(2048, 0, 1);
      speaker.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        if (!program) { out.fill(0); return; }
        const at = program._pcWebSound(out.length) >> 2;
        out.set(program.HEAPF32.subarray(at, at + out.length));
      };
      speaker.connect(audio.destination);
      audio.resume();
    } else if (!on && speaker) {
      speaker.disconnect();
      speaker.onaudioprocess = null;
      speaker = null;
      audio.suspend();
    }
  }

  // --- Keys -----------------------------------------------------------------------------------------
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.getModifierState && event.getModifierState("AltGraph") ? 8 : 0);
  }

  // Texts for the program's pcWeb... functions go into its input buffer, each ended by a NUL.
  const encoder = new TextEncoder();
  function putTexts(module, ...texts) {
    const at = module._pcWebInput();
    const bytes = encoder.encode(texts.join("\0") + "\0").subarray(0, 4095);
    module.HEAPU8.set(bytes, at);
    module.HEAPU8[at + bytes.length] = 0;
  }

  // Returns what the program made of the key: 0 not its own, 1 taken, 2 full screen, 3 saved.
  function giveKey(code, key, mods) {
    if (!program) {
      early.push(["key", code, key, mods]);
      return /^(F[0-9]|F10|Tab|Backspace|Arrow)/.test(code) ? 1 : 0;  // keep them from the browser
    }
    putTexts(program, code, key);
    const result = program._pcWebKey(mods);
    if (result === 1) wake();
    return result;
  }

  // Typed text ("text") or a key named as in the key scripts ("name").
  function giveInput(kind, text) {
    if (!program) { early.push([kind, text]); return; }
    putTexts(program, text);
    if (kind === "text") program._pcWebText();
    else program._pcWebKeyName();
    wake();
  }

  document.addEventListener("keydown", (event) => {
    if (event.isComposing || event.key === "Unidentified" || event.key === "Process") return;
    allowSound();
    const result = giveKey(event.code, event.key, modifiers(event));
    if (result === 0) return;
    event.preventDefault();
    if (result === 2 && !event.repeat) toggleFullscreen();
  });

  document.getElementById("save").addEventListener("click", () => {
    if (program) program._pcWebSaveScreen();
  });
  document.getElementById("full").addEventListener("click", toggleFullscreen);
  canvas.addEventListener("pointerdown", () => {
    allowSound();
    if (textWanted) typing.focus();
  });

  // A file the program offers, as a download.
  function download(bytes, name, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    setStatus("Saved " + name);
  }

  // --- Programs -------------------------------------------------------------------------------------
  function load(name) {
    return new Promise((resolve, reject) => {
      if (window[factories[name]]) { resolve(); return; }
      const script = document.createElement("script");
      script.src = name + ".js";
      script.onload = resolve;
      script.onerror = () => reject(new Error("cannot load " + script.src));
      document.head.appendChild(script);
    });
  }

  async function run(name, handover, typeAhead) {
    if (!factories[name]) { setStatus("No program " + name + " in this page"); return; }
    programName = name;
    exitStatus = null;
    try {
      await load(name);
    } catch (error) {
      setStatus(error.message);
      return;
    }
    const module = {
      canvas,
      print: (text) => console.log(text),
      printErr: (text) => { messages.push(text); console.warn(text); setStatus(text); },
      preRun: [(m) => {
        if (handover) m.ENV.PC_HANDOVER = handover;
        if (tracing) {
          m.ENV.PC_TRACE = tracePath;
          m.FS.writeFile(tracePath, earlierTrace);
        }
      }],
      onRuntimeInitialized: () => {
        program = module;
        setStatus("");
        module._pcWebResize(canvas.width, canvas.height);
        if (audio) module._pcWebSoundAllowed(audio.sampleRate);
        if (typeAhead) {
          putTexts(module, typeAhead);
          module._pcWebTypeAhead();
        }
        const waiting = early;
        early = [];
        for (const [kind, ...rest] of waiting) {
          if (kind === "key") giveKey(...rest);
          else giveInput(kind, rest[0]);
        }
      },
      onExit: (status) => ended(status),
    };
    window[factories[name]](module);
  }

  function programTrace(module) {
    try { return new TextDecoder().decode(module.FS.readFile(tracePath)); } catch (error) { return ""; }
  }

  function trace() { return program ? programTrace(program) : earlierTrace; }

  // --- Touch: the keys the program reads, as buttons under the screen -----------------------------
  // Shown on a touch screen (a coarse pointer, or after the first touch; "?touch" forces it).
  let touchScreen = options.has("touch") || matchMedia("(pointer: coarse)").matches;
  let offered = [];
  let textWanted = false;  // the program reads typed text: the device keyboard is wanted

  function keyButton(label, press) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.addEventListener("pointerdown", (event) => event.preventDefault());  // keeps the focus
    button.addEventListener("click", () => { allowSound(); press(); });
    return button;
  }

  function offerKeys(keys, textEntry) {
    offered = keys;
    textWanted = textEntry;
    const buttons = keys.map((name) => {
      const button = keyButton(name, () => giveInput("name", name));
      button.dataset.key = name;
      return button;
    });
    if (textEntry) buttons.unshift(keyButton("Keyboard", () => typing.focus()));
    keyRow.replaceChildren(...buttons);
    keyRow.hidden = !touchScreen || buttons.length === 0;
    if (textEntry && touchScreen) typing.focus();  // some browsers open the keyboard only at a tap
    else if (!textEntry && document.activeElement === typing) typing.blur();
  }

  document.addEventListener("touchstart", () => {
    if (touchScreen) return;
    touchScreen = true;
    offerKeys(offered, textWanted);
  }, { passive: true });

  // What the device keyboard types into the hidden field goes to the program, then the field is
  // emptied again. Keys of a real keyboard never get here: the page takes them first.
  typing.addEventListener("input", (event) => {
    if (event.inputType === "deleteContentBackward") giveInput("name", "Backspace");
    else if (event.inputType === "insertLineBreak") giveInput("name", "Enter");
    else if (event.data) giveInput("text", event.data);
    else if (typing.value) giveInput("text", typing.value);
    typing.value = "";
  });

  function ended(status) {
    if (tracing && program) earlierTrace = programTrace(program);
    sound(false);
    program = null;
    wakeProgram = null;
    offerKeys([], false);
    if (handedTo) {
      const next = handedTo;
      handedTo = null;
      run(next.name, next.handover, next.keys);
      return;
    }
    exitStatus = status;
    setStatus(status === 0 ? "The quiz has ended: reload the page to play again."
                           : "The program stopped: " + (messages[messages.length - 1] || "status " + status));
  }

  function startProgram(name, handover, keys) { handedTo = { name, handover, keys }; }

  // For the page's tests: `seconds` of a tone as the program's speaker gives it, played through
  // the browser's audio rendering (an OfflineAudioContext) at the sample rate given.
  async function renderTone(hz, seconds, rate) {
    const frames = Math.round(seconds * rate);
    const levels = program._pcWebToneLevels(hz, seconds, rate) >> 2;
    const offline = new OfflineAudioContext(1, frames, rate);
    const buffer = offline.createBuffer(1, frames, rate);
    buffer.copyToChannel(program.HEAPF32.subarray(levels, levels + frames), 0);
    const source = offline.createBufferSource();
    source.buffer = buffer;
    source.connect(offline.destination);
    source.start();
    return Array.from((await offline.startRendering()).getChannelData(0));
  }

  run("title", "", "");

  return {
    wait, present, sound, startProgram, download, offerKeys,
    // For the page's tests.
    state: () => ({ program: program ? programName : null, exitStatus, messages: messages.slice(), firstPicture }),
    trace, renderTone,
  };
})();
